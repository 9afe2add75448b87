#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the blur-faces tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class BlurFacesModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit BlurFacesModel(QObject *parent = nullptr);
    BlurFacesModel(const OutputPolicy &outputs, QObject *parent);
};
