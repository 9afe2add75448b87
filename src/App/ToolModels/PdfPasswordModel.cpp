/*
 * Turns a list of files into a batch of password jobs in two stages. The lock check first narrows
 * the PDFs down to those that may go on, then its callback builds a job for each and hands them to
 * the runner.
 */
#include "App/ToolModels/PdfPasswordModel.h"

#include "App/ToolModels/PdfModelSupport.h"
#include "Tools/PDF/Password/PdfPasswordJob.h"

PdfPasswordModel::PdfPasswordModel(QObject *parent) : PdfPasswordModel(OutputPolicy(), parent) {}

PdfPasswordModel::PdfPasswordModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PdfPasswordModel::isPreparingChanged);
}

void PdfPasswordModel::setOptions(const PdfPasswordOptions &options)
{
    storeOptions(m_options, options);
}

void PdfPasswordModel::start(const QList<FileItem> &files, const std::optional<QString> &newPassword)
{
    // Covers a running batch only: while passwords are still being asked there is no batch yet,
    // and such a call goes on to the lock check.
    if (runner()->isRunning())
        return;
    // The mode is read when the jobs are built, like every other setting.
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this, newPassword](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        // The list is the callback's own, so file and password are moved out of each entry into
        // its job.
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PdfPasswordJob>(std::move(file.file), m_options.mode, newPassword,
                                                     std::move(file.password));
        PdfModelSupport::startIfAny(*runner(), jobs);
    });
}
