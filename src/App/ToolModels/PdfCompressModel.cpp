/*
 * Predicts and runs the compression of PDFs. Three paths share the options or the selection: a
 * background analysis counts files with form fields and stores the number, the estimate adds up
 * predictions without opening files, and a start goes through the lock check before one job per
 * remaining PDF reaches the runner.
 */
#include "App/ToolModels/PdfCompressModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/PDF/Compress/PdfCompressJob.h"
#include "Tools/PDF/Compress/PdfCompressor.h"

namespace {

/// How many of `urls` have form fields; unreadable and locked files count as without.
int countFilesWithForms(const QList<QUrl> &urls, const CancelToken &cancel)
{
    int count = 0;
    for (const QUrl &url : urls) {
        // Tested before each file, so a cancelled count ends without opening the next PDF.
        cancel.throwIfCancelled();
        if (PdfCompressor::hasFormFields(url, std::nullopt))
            ++count;
    }
    return count;
}

} // namespace

PdfCompressModel::PdfCompressModel(QObject *parent) : PdfCompressModel(OutputPolicy(), parent) {}

// The count handler runs after each successful analysis, but filesWithFormsChanged is emitted only
// when the number differs from the stored one.
PdfCompressModel::PdfCompressModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent),
      m_analysis(QStringLiteral("form-field count"), countFilesWithForms, [this](int count) {
          if (storeIfChanged(m_filesWithForms, count))
              Q_EMIT filesWithFormsChanged();
      })
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PdfCompressModel::isPreparingChanged);
}

void PdfCompressModel::setOptions(const PdfCompressOptions &options)
{
    storeOptions(m_options, options);
}

void PdfCompressModel::analyze(const QList<FileItem> &files, std::function<void()> finished)
{
    m_analysis.analyze(PdfModelSupport::pdfUrls(files), std::move(finished));
}

qint64 PdfCompressModel::perFileEstimate(const FileItem &file) const
{
    // The job is built only to be asked for its prediction and is never run, so the estimate
    // follows the same rule as the job itself. No password is needed for that.
    return PdfCompressJob(file, m_options, std::nullopt).estimatedOutputBytes();
}

PdfCompressModel::Estimate PdfCompressModel::estimate(const QList<FileItem> &files) const
{
    Estimate estimate;
    for (const FileItem &file : files) {
        estimate.before += file.byteSize;
        estimate.after += perFileEstimate(file);
    }
    // With 1000 bytes before, the limit is 970: 969 counts as a gain, 970 does not. An empty
    // selection compares 0 with 0 and has none.
    estimate.hasGain = estimate.after < qint64(double(estimate.before) * 0.97);
    return estimate;
}

void PdfCompressModel::start(const QList<FileItem> &files)
{
    if (runner()->isRunning())
        return;
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PdfCompressJob>(std::move(file.file), m_options, std::move(file.password));
        PdfModelSupport::startIfAny(*runner(), jobs);
    });
}
