/*
 * Stamps page numbers on PDFs and tells beforehand what that would flatten. The warning path reads
 * the selected PDFs in the background and answers through a callback; the start path sends them
 * through the lock check and builds one job for each that comes back. The two paths use separate
 * background work, so a warning request and a start do not depend on each other.
 */
#include "App/ToolModels/PageNumbersModel.h"

#include "App/ToolModels/PdfModelSupport.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/PDF/PageNumbers/PageNumbersJob.h"

using namespace Qt::StringLiterals;

QString PageNumbersModel::FlattenWarning::message() const
{
    // The count picks the subject and fields win over annotations: two files, one of them with
    // fields, give "These PDFs have fillable fields."
    const QString subject = fileCount == 1 ? u"This PDF has"_s : u"These PDFs have"_s;
    const QString what = hasFields ? u" fillable fields."_s : u" annotations."_s;
    return subject + what + u" Adding page numbers will flatten them."_s;
}

PageNumbersModel::PageNumbersModel(QObject *parent) : PageNumbersModel(OutputPolicy(), parent) {}

PageNumbersModel::PageNumbersModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PageNumbersModel::isPreparingChanged);
}

void PageNumbersModel::setOptions(const PageNumberOptions &options)
{
    storeOptions(m_options, options);
}

std::optional<PageNumbersModel::FlattenWarning> PageNumbersModel::readFlattenWarning(const QList<QUrl> &urls,
                                                                                     const CancelToken &cancel)
{
    FlattenWarning warning;
    for (const QUrl &url : urls) {
        // Stands outside the try, so a cancellation leaves the function instead of being handled
        // with the unreadable files.
        cancel.throwIfCancelled();
        try {
            const PdfDocument document = PdfDocument::open(url.toLocalFile());
            // Only files that get past this line are counted, so hasFields can be true only when
            // fileCount is at least 1.
            if (document.isLocked() || document.pageCount() == 0 || !document.hasAnnotations())
                continue;
            ++warning.fileCount;
            // One file with fields settles the wording, so later files are not searched for them.
            if (!warning.hasFields && document.hasFormFields())
                warning.hasFields = true;
        } catch (const PdfError &error) {
            qCDebug(lcPdf).noquote() << "Flatten check: not a readable PDF:" << error.what();
        }
    }
    if (warning.fileCount == 0)
        return std::nullopt;
    return warning;
}

void PageNumbersModel::flattenWarning(const QList<FileItem> &files, WarningAnswer answer)
{
    // The URLs are copied into the task, which therefore touches neither the model nor the
    // caller's list on the worker thread.
    m_warningWork.run<std::optional<FlattenWarning>>(
        [urls = PdfModelSupport::pdfUrls(files)](const CancelToken &cancel) {
            return readFlattenWarning(urls, cancel);
        },
        answer,
        [answer](std::exception_ptr error) {
            // Warning about nothing is safer than never answering: the strip would wait for ever.
            qCWarning(lcPdf).noquote() << "The flatten check of the selected PDFs failed:" << Error::describe(error);
            answer(std::nullopt);
        });
}

void PageNumbersModel::start(const QList<FileItem> &files)
{
    // Tests only the runner; a start during a pending check is turned down by PdfLockCheck::run,
    // which returns false.
    if (runner()->isRunning())
        return;
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PageNumbersJob>(std::move(file.file), m_options, std::move(file.password));
        PdfModelSupport::startIfAny(*runner(), jobs);
    });
}
