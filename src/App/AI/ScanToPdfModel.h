#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/ScanToPdf/ScanToPdfOptions.h"

#include <QList>
#include <QObject>

/// The scan-to-PDF tool: its options and batch runner, one `ScanToPdfJob` that scans every photo of the list,
/// in list order, into one PDF. GUI thread; owns its runner.
class ScanToPdfModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ScanToPdfOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit ScanToPdfModel(QObject *parent = nullptr);
    ScanToPdfModel(const OutputPolicy &outputs, QObject *parent);

    const ScanToPdfOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ScanToPdfOptions &options);

    /// The one job `start` hands the runner: the photos of `files` in list order (other kinds are left out);
    /// none when the list holds no photo.
    QList<JobPtr> jobs(const QList<FileItem> &files) const;
    /// Starts the scan of the list's photos; without a photo nothing starts.
    void start(const QList<FileItem> &files);

private:
    ScanToPdfOptions m_options;
};
