/*
 * Filters the given files down to PDFs, lets the lock check collect their passwords and starts a
 * watermark job for each file that comes through. Control leaves start for the lock check and
 * returns in a callback, which joins the captured look with each file and its password.
 */
#include "App/ToolModels/PdfWatermarkModel.h"

#include "Tools/PDF/Watermark/WatermarkPdfJob.h"

#include <QUuid>

PdfWatermarkModel::PdfWatermarkModel(QObject *parent) : PdfWatermarkModel(OutputPolicy(), parent) {}

// defaultLook is static, so it can be called here before the base class is built.
PdfWatermarkModel::PdfWatermarkModel(const OutputPolicy &outputs, QObject *parent)
    : WatermarkEditorModel(defaultLook(), QStringLiteral("CONFIDENTIAL"), outputs, parent)
{
    connect(&m_lockCheck, &PdfLockCheck::isPreparingChanged, this, &PdfWatermarkModel::isPreparingChanged);
}

PdfWatermarkModel::~PdfWatermarkModel() = default;

WatermarkSpec PdfWatermarkModel::defaultLook()
{
    WatermarkSpec look;
    look.textColor = RGBAColor{0.2, 0.2, 0.2, 1.0};
    look.textBold = true;
    // Centre x and y, then height and opacity: on a page 800 points high the text gets 0.07 * 800
    // = 56 points.
    look.textPlacement = WatermarkPlacement{0.5, 0.5, 0.07, 0.3};
    return look;
}

void PdfWatermarkModel::setUnlockPrompt(PdfUnlockPrompt *prompt)
{
    m_unlockPrompt = prompt;
}

void PdfWatermarkModel::start(const QList<FileItem> &files)
{
    if (runner()->isRunning())
        return;
    QList<FileItem> pdfs;
    for (const FileItem &file : files) {
        if (file.kind == FileKind::pdf)
            pdfs.append(file);
    }
    if (pdfs.isEmpty())
        return;
    // The look is the one shown when the user pressed start, whatever the prompts take.
    m_lockCheck.run(pdfs, m_unlockPrompt, [this, look = spec()](QList<UnlockedFile> unlocked) {
        QList<JobPtr> jobs;
        for (UnlockedFile &file : unlocked)
            jobs.append(std::make_shared<WatermarkPdfJob>(std::move(file.file), look, std::move(file.password),
                                                          QUuid::createUuid()));
        // The list is empty when no file was unlocked.
        if (!jobs.isEmpty())
            runner()->start(jobs);
    });
}
