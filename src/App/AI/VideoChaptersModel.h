#pragma once

#include "App/AI/TextResultModel.h"
#include "App/Records/ToolServices.h"
#include "Model/FileItem.h"

#include <QList>

/// The video-chapters tool: transcribes the first chosen video and writes a description, chapter marks,
/// title ideas and tags from its timed words with the language model; saved as "<source> chapters.txt". GUI
/// thread.
class VideoChaptersModel final : public TextResultModel {
    Q_OBJECT

public:
    VideoChaptersModel(const ToolServices &services, QObject *parent);
    VideoChaptersModel(LanguageServices language, OutputPolicy outputs, QObject *parent = nullptr);

    /// Makes chapters for the first of `files`, named after it; the others are ignored, as is an empty list.
    /// A duration that is not known counts as 0 (the generator then goes by the last word).
    void start(const QList<FileItem> &files) override;

protected:
    QString savedName() const override;
};
