#include "App/ToolModels/PdfPasswordModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "App/ToolModels/PdfModelSupport.h"
#include "Tools/PDF/Password/PdfPasswordJob.h"

PdfPasswordModel::PdfPasswordModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PdfPasswordModel::isPreparingChanged);
}

void PdfPasswordModel::setOptions(const PdfPasswordOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void PdfPasswordModel::start(const QList<FileItem> &files, const std::optional<QString> &newPassword)
{
    if (m_runner->isRunning())
        return;
    // The mode is read when the jobs are built, like every other setting.
    m_lockCheck.run(PdfModelSupport::pdfFiles(files), m_prompt, [this, newPassword](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs << std::make_shared<PdfPasswordJob>(std::move(file.file), m_options.mode, newPassword,
                                                     std::move(file.password));
        PdfModelSupport::startIfAny(*m_runner, jobs);
    });
}

void PdfPasswordModel::cancel()
{
    m_runner->cancel();
}
