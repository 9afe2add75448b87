#include "App/AppModelTools.h"

#include <QObject>

AppModelTools AppModelTools::make(QObject *owner)
{
    AppModelTools tools;
    tools.transcribe = new TranscribeModel(owner);
    tools.removeBg = new RemoveBgModel(owner);
    tools.scanToPdf = new ScanToPdfModel(owner);
    tools.smartRename = new SmartRenameModel(owner);
    tools.findDuplicates = new FindDuplicatesModel(owner);
    tools.blurFaces = new BlurFacesModel(owner);
    tools.upscale = new UpscaleModel(owner);
    tools.translate = new TranslateModel(owner);
    tools.summarize = new SummarizeModel(owner);
    tools.meetingNotes = new MeetingNotesModel(owner);
    tools.videoChapters = new VideoChaptersModel(owner);
    tools.receipts = new ReceiptsModel(owner);
    tools.chatPdf = new ChatPdfModel(owner);
    return tools;
}

QList<AppModelTools::RunnerRow> AppModelTools::runnerTable() const
{
    return {
        {QStringLiteral("ai.transcribe"), transcribe->runner()},
        {QStringLiteral("ai.removeBg"), removeBg->runner()},
        {QStringLiteral("ai.scanToPdf"), scanToPdf->runner()},
        {QStringLiteral("ai.smartRename"), smartRename->runner()},
        {QStringLiteral("ai.findDuplicates"), findDuplicates->runner()},
        {QStringLiteral("ai.blurFaces"), blurFaces->runner()},
        {QStringLiteral("ai.upscale"), upscale->runner()},
    };
}

void AppModelTools::resetTextModels() const
{
    translate->reset();
    summarize->reset();
    meetingNotes->reset();
    videoChapters->reset();
    receipts->reset();
    chatPdf->reset();
}

void AppModelTools::commitPendingCaptionEdit() const {}

void AppModelTools::resetWatermarkEditors() const {}

void AppModelTools::resetImageAndPdfWatermarkEditors() const {}

void AppModelTools::setVideoWatermarkLogo(const QUrl &) const {}

void AppModelTools::setPdfWatermarkLogo(const QUrl &) const {}
