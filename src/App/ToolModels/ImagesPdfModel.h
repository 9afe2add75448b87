#pragma once

#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"

#include <QList>
#include <QObject>

class PdfUnlockPrompt;

/// Which way the images-and-PDF tool works for a selection.
enum class ImagesPdfDirection { imagesToPdf, pdfToImages };

/// The state of the images-and-PDF tool: its settings and the batches of one `ImagesToPdfJob` over the
/// selected images, or one `PdfToImagesJob` per selected PDF. GUI thread.
class ImagesPdfModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ImagesPdfOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    explicit ImagesPdfModel(QObject *parent = nullptr);
    ImagesPdfModel(const OutputPolicy &outputs, QObject *parent);

    const ImagesPdfOptions &options() const { return m_options; }
    void setOptions(const ImagesPdfOptions &options);
    /// True while a `start` checks its PDFs for locks and asks for passwords.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Not owned; without one a locked file is left out of the batch.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// `imagesToPdf` when any file is an image, otherwise (an empty list too) `pdfToImages`. Reads no file.
    static ImagesPdfDirection direction(const QList<FileItem> &files);

    /// imagesToPdf: one job over the images in order (PDFs ignored), at once. pdfToImages: the PDFs are
    /// checked for locks, then one job per PDF that may go on. No batch when there is nothing to do.
    /// Ignored while a batch runs or an earlier start is still preparing.
    void start(const QList<FileItem> &files);

Q_SIGNALS:
    void isPreparingChanged();

private:
    ImagesPdfOptions m_options;
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_prompt = nullptr;
};
