#pragma once

#include "App/AI/TextResultModel.h"
#include "App/Records/ToolServices.h"
#include "Model/FileItem.h"
#include "Tools/Language/MeetingNotes.h"

#include <QList>

/// The meeting-notes tool: transcribes the chosen recordings (or reads documents) into one transcript and
/// writes structured notes from it with the language model; saved as "<source> notes.md" or ".docx". GUI
/// thread.
class MeetingNotesModel final : public TextResultModel {
    Q_OBJECT
    Q_PROPERTY(MeetingNotesOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    MeetingNotesModel(const ToolServices &services, QObject *parent);
    MeetingNotesModel(LanguageServices language, OutputPolicy outputs, QObject *parent = nullptr);

    const MeetingNotesOptions &options() const { return m_options; }
    void setOptions(const MeetingNotesOptions &options);

    /// Takes notes from `files` in list order (an empty list does nothing). The source is named after the
    /// one file, or "Meeting" for several.
    void start(const QList<FileItem> &files) override;

Q_SIGNALS:
    void optionsChanged();

protected:
    QString savedName() const override;
    /// A Word document for the docx output, else UTF-8 text.
    void write(const QString &text, const QString &path) const override;

private:
    MeetingNotesOptions m_options;
};
