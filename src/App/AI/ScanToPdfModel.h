#pragma once

#include "App/ToolModels/BatchToolModel.h"

#include <QObject>

/// The view model of the scan-to-PDF tool, so far only its batch runner, made with the model and kept for its
/// life. GUI thread.
class ScanToPdfModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit ScanToPdfModel(QObject *parent = nullptr);
    ScanToPdfModel(const OutputPolicy &outputs, QObject *parent);
};
