#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the Transcribe tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class TranscribeModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit TranscribeModel(QObject *parent = nullptr);
    TranscribeModel(const OutputPolicy &outputs, QObject *parent);
};
