#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the smart-rename tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class SmartRenameModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit SmartRenameModel(QObject *parent = nullptr);
    SmartRenameModel(const OutputPolicy &outputs, QObject *parent);
};
