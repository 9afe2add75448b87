/*
 * Sends one selection either way between images and PDFs: a single image in it puts all images
 * into one job at once, otherwise the PDFs pass the lock check first and each becomes its own job.
 * That second path is asynchronous, and it reads the options only when the check answers.
 */
#include "App/ToolModels/ImagesPdfModel.h"

#include "App/ToolModels/PdfModelSupport.h"
#include "Tools/PDF/ImagesPdf/ImagesToPdfJob.h"
#include "Tools/PDF/ImagesPdf/PdfToImagesJob.h"

#include <algorithm>

ImagesPdfModel::ImagesPdfModel(QObject *parent) : ImagesPdfModel(OutputPolicy(), parent) {}

ImagesPdfModel::ImagesPdfModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &ImagesPdfModel::isPreparingChanged);
}

void ImagesPdfModel::setOptions(const ImagesPdfOptions &options)
{
    storeOptions(m_options, options);
}

ImagesPdfDirection ImagesPdfModel::direction(const QList<FileItem> &files)
{
    // One image decides it: two PDFs and one image give imagesToPdf, and start then drops the two
    // PDFs.
    const bool anyImage =
        std::any_of(files.cbegin(), files.cend(), [](const FileItem &file) { return file.kind == FileKind::image; });
    return anyImage ? ImagesPdfDirection::imagesToPdf : ImagesPdfDirection::pdfToImages;
}

void ImagesPdfModel::start(const QList<FileItem> &files)
{
    // The runner is still idle while a lock check is pending, so both are tested; the image path
    // below never reaches the check that would turn it down.
    if (runner()->isRunning() || m_lockCheck.isPreparing())
        return;
    if (direction(files) == ImagesPdfDirection::imagesToPdf) {
        QList<FileItem> images;
        std::copy_if(files.cbegin(), files.cend(), std::back_inserter(images),
                     [](const FileItem &file) { return file.kind == FileKind::image; });
        runner()->start({std::make_shared<ImagesToPdfJob>(std::move(images), m_options)});
        return;
    }
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PdfToImagesJob>(std::move(file.file), m_options, std::move(file.password));
        PdfModelSupport::startIfAny(*runner(), jobs);
    });
}
