#include "App/ToolModels/PdfWatermarkModel.h"

#include "App/ToolModels/BackgroundWork.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobRunner.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Pdf/PdfError.h"
#include "Tools/PDF/Watermark/WatermarkPdfJob.h"
#include "Util/PdfUnlock.h"

/// One start on its way to the runner: the PDFs, which of them are locked, and what their prompts gave.
struct PdfWatermarkModel::Preparation {
    QList<FileItem> files;
    QList<bool> locked;
    QList<bool> skipped;
    QList<std::optional<QString>> passwords;
    WatermarkSpec spec;
    qsizetype next = 0;
};

PdfWatermarkModel::PdfWatermarkModel(QObject *parent)
    : WatermarkEditorModel(defaultLook(), QStringLiteral("CONFIDENTIAL"), parent),
      m_lockCheck(new BackgroundWork(this))
{
}

PdfWatermarkModel::~PdfWatermarkModel() = default;

WatermarkSpec PdfWatermarkModel::defaultLook()
{
    WatermarkSpec look;
    look.textColor = RGBAColor{0.2, 0.2, 0.2, 1.0};
    look.textBold = true;
    look.textPlacement = WatermarkPlacement{0.5, 0.5, 0.07, 0.3};
    return look;
}

void PdfWatermarkModel::setUnlockPrompt(PdfUnlockPrompt *prompt)
{
    m_unlockPrompt = prompt;
}

void PdfWatermarkModel::start(const QList<FileItem> &files)
{
    if (m_isPreparing || runner()->isRunning())
        return;
    auto preparation = std::make_shared<Preparation>();
    for (const FileItem &file : files) {
        if (file.kind == FileKind::pdf)
            preparation->files.append(file);
    }
    if (preparation->files.isEmpty())
        return;
    preparation->spec = spec();
    preparation->skipped.fill(false, preparation->files.size());
    preparation->passwords.resize(preparation->files.size());

    setPreparing(true);
    QStringList paths;
    for (const FileItem &file : preparation->files)
        paths.append(file.url.toLocalFile());
    m_lockCheck->run<QList<bool>>(
        [paths](const CancelToken &cancel) {
            QList<bool> locked;
            for (const QString &path : paths) {
                cancel.throwIfCancelled();
                try {
                    locked.append(PdfDocument::open(path).isLocked());
                } catch (const PdfError &error) {
                    // Its job reports the file it cannot read.
                    qCDebug(lcPdf).noquote() << "Not a readable PDF:" << error.what();
                    locked.append(false);
                }
            }
            return locked;
        },
        [this, preparation](QList<bool> locked) {
            preparation->locked = std::move(locked);
            unlockNext(preparation);
        },
        [this](std::exception_ptr error) {
            qCWarning(lcPdf).noquote() << "Couldn't check the PDFs for passwords:" << Error::describe(error);
            setPreparing(false);
        });
}

void PdfWatermarkModel::unlockNext(const std::shared_ptr<Preparation> &preparation)
{
    Preparation &p = *preparation;
    while (p.next < p.files.size() && !p.locked.at(p.next))
        ++p.next;
    if (p.next == p.files.size()) {
        startBatch(p);
        return;
    }
    const qsizetype index = p.next++;
    if (!m_unlockPrompt) {
        p.skipped[index] = true;
        unlockNext(preparation);
        return;
    }
    // The prompt is not ours: a holder that never deletes it.
    const std::shared_ptr<PdfUnlockPrompt> prompt(m_unlockPrompt, [](PdfUnlockPrompt *) {});
    PdfUnlock::open(p.files.at(index).url, prompt, this, [this, preparation, index](PdfUnlock::Outcome outcome) {
        if (const PdfUnlock::Opened *opened = outcome.opened())
            preparation->passwords[index] = opened->password;
        else
            preparation->skipped[index] = true; // cancelled, three wrong passwords, or unreadable now
        unlockNext(preparation);
    });
}

void PdfWatermarkModel::startBatch(const Preparation &preparation)
{
    QList<JobPtr> jobs;
    for (qsizetype i = 0; i < preparation.files.size(); ++i) {
        if (!preparation.skipped.at(i))
            jobs.append(std::make_shared<WatermarkPdfJob>(preparation.files.at(i), preparation.spec,
                                                          preparation.passwords.at(i), QUuid::createUuid()));
    }
    setPreparing(false);
    if (!jobs.isEmpty())
        runner()->start(jobs);
}

void PdfWatermarkModel::setPreparing(bool preparing)
{
    if (storeIfChanged(m_isPreparing, preparing))
        Q_EMIT isPreparingChanged();
}
