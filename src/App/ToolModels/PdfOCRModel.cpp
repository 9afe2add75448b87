/*
 * Counts what text recognition would have to do and runs it. The analysis opens the PDFs in the
 * background and gathers pages, pages with text and files with forms in one Counts; store then
 * copies them into the model on the GUI thread and signals what changed. A start is independent of
 * these counts: it takes the PDFs through the lock check and builds one job for each that remains.
 */
#include "App/ToolModels/PdfOCRModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/PDF/OCR/PdfOCRJob.h"

#include <algorithm>

PdfOCRModel::PdfOCRModel(QObject *parent) : PdfOCRModel(OutputPolicy(), parent) {}

PdfOCRModel::PdfOCRModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent),
      m_analysis(QStringLiteral("page count"), &PdfOCRModel::count, [this](Counts counts) { store(counts); })
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PdfOCRModel::isPreparingChanged);
}

void PdfOCRModel::setOptions(const PdfOCROptions &options)
{
    storeOptions(m_options, options);
}

int PdfOCRModel::pagesToOCR() const
{
    // Ten pages, four of them with text, leave six.
    return std::max(0, m_counts.totalPages - m_counts.pagesWithText);
}

void PdfOCRModel::analyze(const QList<FileItem> &files, std::function<void()> finished)
{
    m_analysis.analyze(PdfModelSupport::pdfUrls(files), std::move(finished));
}

PdfOCRModel::Counts PdfOCRModel::count(const QList<QUrl> &urls, const CancelToken &cancel)
{
    Counts counts;
    for (const QUrl &url : urls) {
        cancel.throwIfCancelled();
        // Declared outside the try because the document is used after it, while a failed open
        // skips just this file.
        std::optional<PdfDocument> document;
        try {
            document.emplace(PdfDocument::open(url.toLocalFile()));
        } catch (const PdfError &error) {
            qCDebug(lcPdf).noquote() << "Page count: not a readable PDF:" << error.what();
            continue;
        }
        const int pages = document->pageCount();
        // Added before the lock test, so the pages a locked PDF reports count as pages without
        // text. If it reports 5 and another PDF has 10 pages, 3 with text, pagesToOCR gives 15 - 3
        // = 12.
        counts.totalPages += pages;
        if (document->isLocked())
            continue;
        for (int index = 0; index < pages; ++index) {
            cancel.throwIfCancelled();
            // A page whose text cannot be read stays uncounted and so falls to recognition; the
            // remaining pages are still examined.
            try {
                // Trimmed first, so a page holding nothing but white space counts as having no
                // text.
                if (!document->pageText(index).trimmed().isEmpty())
                    ++counts.pagesWithText;
            } catch (const PdfError &error) {
                qCDebug(lcPdf).noquote() << "Page count: a page without readable text:" << error.what();
            }
        }
        if (document->hasFormFields())
            ++counts.filesWithForms;
    }
    return counts;
}

void PdfOCRModel::store(const Counts &counts)
{
    // Must be taken before the counts are overwritten. Going from 10 pages with 4 texts to 12 with
    // 6 changes both counts but leaves 6 to recognise, so pagesToOCRChanged stays silent.
    const int pagesToOCRBefore = pagesToOCR();
    if (storeIfChanged(m_counts.totalPages, counts.totalPages))
        Q_EMIT totalPagesChanged();
    if (storeIfChanged(m_counts.pagesWithText, counts.pagesWithText))
        Q_EMIT pagesWithTextChanged();
    if (storeIfChanged(m_counts.filesWithForms, counts.filesWithForms))
        Q_EMIT filesWithFormsChanged();
    if (pagesToOCR() != pagesToOCRBefore)
        Q_EMIT pagesToOCRChanged();
}

void PdfOCRModel::start(const QList<FileItem> &files)
{
    if (runner()->isRunning())
        return;
    // The callback reads m_options when it runs, so settings changed while passwords are being
    // asked for still reach the jobs.
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PdfOCRJob>(std::move(file.file), m_options, std::move(file.password));
        PdfModelSupport::startIfAny(*runner(), jobs);
    });
}
