#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the remove-background tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class RemoveBgModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit RemoveBgModel(QObject *parent = nullptr);
    RemoveBgModel(const OutputPolicy &outputs, QObject *parent);
};
