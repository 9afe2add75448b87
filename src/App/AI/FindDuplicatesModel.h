#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the find-duplicates tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class FindDuplicatesModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit FindDuplicatesModel(QObject *parent = nullptr);
    FindDuplicatesModel(const OutputPolicy &outputs, QObject *parent);
};
