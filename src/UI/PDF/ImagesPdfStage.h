#pragma once

#include "UI/Shell/ToolStageRegistry.h"

#include <QWidget>

class AppModel;
class ImagesPdfModel;
class JobStage;

namespace pv {
class SwapHost;
}

/// The images-and-PDF tool's main area, whose form follows the list: for two or more files that become one
/// PDF, the job stage with the page list as its editor (the whole list one job); otherwise the job stage
/// that works file by file (pages exported from each PDF, or one picture made a PDF). GUI thread; the
/// models outlive it.
class ImagesPdfStage final : public QWidget {
    Q_OBJECT

public:
    ImagesPdfStage(const ToolStageInputs &inputs, AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent = nullptr);

    /// "pageList", "toPdf" or "toImages": the form shown now.
    QString form() const;
    JobStage *jobStage() const;

private:
    void refresh();

    ToolStageInputs m_inputs;
    AppModel &m_app;
    ImagesPdfModel &m_imagesPdf;
    pv::SwapHost *m_host;
};
