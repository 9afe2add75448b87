#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the Upscale tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class UpscaleModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit UpscaleModel(QObject *parent = nullptr);
    UpscaleModel(const OutputPolicy &outputs, QObject *parent);
};
