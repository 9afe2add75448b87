/*
 * Chooses one of three job stage set-ups from the file list and shows it in a SwapHost. A list
 * change passes through the UpdateGate to refresh(), which asks form() for a name and gives the
 * host that name with a factory for the matching JobStage. The three forms share the model's
 * runner and differ in details such as the working title, batching, follow-up tools and editor.
 */
#include "UI/PDF/ImagesPdfStage.h"

#include "UI/PDF/ImagesPdfPageList.h"
#include "UI/Stage/JobStage.h"
#include "UI/Stage/StageEditor.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImagesPdfModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Model/ToolIds.h"

#include <QVBoxLayout>

ImagesPdfStage::ImagesPdfStage(const ToolStageInputs &inputs, AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent)
    : QWidget(parent), m_inputs(inputs), m_app(app), m_imagesPdf(imagesPdf), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("imagesPdfStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    refresh();
}

QString ImagesPdfStage::form() const
{
    const QList<FileItem> &files = m_app.files();
    // The direction is tested before the count, so three PDFs give "toImages" and not the page
    // list. For the other direction the count decides: two images give "pageList", one gives
    // "toPdf".
    if (ImagesPdfModel::direction(files) == ImagesPdfDirection::pdfToImages)
        return QStringLiteral("toImages");
    return files.size() >= 2 ? QStringLiteral("pageList") : QStringLiteral("toPdf");
}

JobStage *ImagesPdfStage::jobStage() const
{
    // Null when the host has no current widget or the widget is not a JobStage.
    return qobject_cast<JobStage *>(m_host->current());
}

void ImagesPdfStage::refresh()
{
    const QString form = this->form();
    m_host->show(form, [this, form](QWidget *parent) -> QWidget * {
        const bool toImages = form == QLatin1String("toImages");
        JobStage::Spec spec;
        spec.tool = m_inputs.tool;
        spec.emptyPrompt = QStringLiteral("Drop images to combine, or a PDF to split");
        spec.formats = QStringLiteral("JPEG · PNG · HEIC · PDF");
        spec.workingTitle = toImages ? QStringLiteral("Exporting the pages") : QStringLiteral("Making your PDF");
        spec.batches = form != QLatin1String("pageList");
        spec.keepGoing = toImages ? QStringList{ToolIds::imageCompress, ToolIds::imageResize}
                                  : QStringList{ToolIds::pdfCompress, ToolIds::pdfPageNumbers};
        if (form == QLatin1String("pageList")) {
            // Capturing these references binds the nested factories to the app and the cache
            // themselves, not to the local names, so they stay valid after this function returns.
            AppModel &app = m_app;
            ThumbnailCache &thumbnails = m_inputs.services.thumbnails;
            spec.editor = [&app, &thumbnails](QWidget *editorParent) -> QWidget * {
                return new StageEditor([&app, &thumbnails](QWidget *frame) -> QWidget * {
                    return new ImagesPdfPageList(app, thumbnails, frame);
                }, 780, editorParent);
            };
        }
        auto *stage = new JobStage(m_inputs.context, *m_imagesPdf.runner(), m_inputs.services, std::move(spec), parent);
        // The stage is the receiver, so Qt drops this connection when the stage is destroyed.
        connect(&m_imagesPdf, &BatchToolModel::optionsChanged, stage, &JobStage::refreshOptions);
        return stage;
    });
}
