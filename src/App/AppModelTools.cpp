#include "App/AppModelTools.h"

#include <QObject>

AppModelTools AppModelTools::make(QObject *owner)
{
    AppModelTools tools;
    tools.compress = new CompressModel(owner);
    tools.convertVideo = new ConvertVideoModel(owner);
    tools.trim = new TrimModel(owner);
    tools.gif = new GifModel(owner);
    tools.mute = new MuteModel(owner);
    tools.extractAudio = new ExtractAudioModel(owner);
    tools.extractFrames = new ExtractFramesModel(owner);
    tools.speed = new SpeedModel(owner);
    tools.resizeCrop = new ResizeCropModel(owner);
    tools.merge = new MergeModel(owner);
    tools.replaceAudio = new ReplaceAudioModel(owner);
    tools.watermark = new WatermarkModel(owner);
    tools.subtitles = new SubtitlesModel(owner);
    tools.imageConvert = new ImageConvertModel(owner);
    tools.imageResize = new ImageResizeModel(owner);
    tools.stripMetadata = new StripMetadataModel(owner);
    tools.imageWatermark = new ImageWatermarkModel(owner);
    tools.audioTrim = new AudioTrimModel(owner);
    tools.audioConvert = new AudioConvertModel(owner);
    tools.imageCompress = new ImageCompressModel(owner);
    tools.pdfPages = new PdfPagesModel(owner);
    tools.pdfCompress = new PdfCompressModel(owner);
    tools.pdfOCR = new PdfOCRModel(owner);
    tools.pdfPassword = new PdfPasswordModel(owner);
    tools.imagesPdf = new ImagesPdfModel(owner);
    tools.pageNumbers = new PageNumbersModel(owner);
    tools.pdfWatermark = new PdfWatermarkModel(owner);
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
        {QStringLiteral("video.compress"), compress->runner()},
        {QStringLiteral("video.convert"), convertVideo->runner()},
        {QStringLiteral("video.trim"), trim->runner()},
        {QStringLiteral("video.gif"), gif->runner()},
        {QStringLiteral("video.mute"), mute->runner()},
        {QStringLiteral("video.extractAudio"), extractAudio->runner()},
        {QStringLiteral("video.frames"), extractFrames->runner()},
        {QStringLiteral("video.speed"), speed->runner()},
        {QStringLiteral("video.resize"), resizeCrop->runner()},
        {QStringLiteral("video.merge"), merge->runner()},
        {QStringLiteral("video.replaceAudio"), replaceAudio->runner()},
        {QStringLiteral("video.watermark"), watermark->runner()},
        {QStringLiteral("video.subtitles"), subtitles->runner()},
        {QStringLiteral("image.convert"), imageConvert->runner()},
        {QStringLiteral("image.resize"), imageResize->runner()},
        {QStringLiteral("image.stripMetadata"), stripMetadata->runner()},
        {QStringLiteral("image.watermark"), imageWatermark->runner()},
        {QStringLiteral("image.compress"), imageCompress->runner()},
        {QStringLiteral("audio.trim"), audioTrim->runner()},
        {QStringLiteral("audio.convert"), audioConvert->runner()},
        {QStringLiteral("pdf.pages"), pdfPages->runner()},
        {QStringLiteral("pdf.compress"), pdfCompress->runner()},
        {QStringLiteral("pdf.ocr"), pdfOCR->runner()},
        {QStringLiteral("pdf.password"), pdfPassword->runner()},
        {QStringLiteral("pdf.imagesToPdf"), imagesPdf->runner()},
        {QStringLiteral("pdf.pageNumbers"), pageNumbers->runner()},
        {QStringLiteral("pdf.watermark"), pdfWatermark->runner()},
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

void AppModelTools::commitPendingCaptionEdit() const
{
    subtitles->commitPendingEdit(nullptr);
}

void AppModelTools::resetWatermarkEditors() const
{
    watermark->reset();
    imageWatermark->reset();
    pdfWatermark->reset();
}

void AppModelTools::resetImageAndPdfWatermarkEditors() const
{
    imageWatermark->reset();
    pdfWatermark->reset();
}

void AppModelTools::setVideoWatermarkLogo(const QUrl &image) const
{
    watermark->setLogo(image);
}

void AppModelTools::setPdfWatermarkLogo(const QUrl &image) const
{
    pdfWatermark->setLogo(image);
}

void AppModelTools::setPdfUnlockPrompt(PdfUnlockPrompt *prompt) const
{
    pdfCompress->setUnlockPrompt(prompt);
    pdfOCR->setUnlockPrompt(prompt);
    pdfPassword->setUnlockPrompt(prompt);
    imagesPdf->setUnlockPrompt(prompt);
    pageNumbers->setUnlockPrompt(prompt);
    pdfPages->setUnlockPrompt(prompt);
    pdfWatermark->setUnlockPrompt(prompt);
}

void AppModelTools::setHelperPrograms(const HelperPrograms &programs) const
{
    audioConvert->setHelperPrograms(programs);
    audioTrim->setHelperPrograms(programs);
    extractAudio->setHelperPrograms(programs);
    imageConvert->setHelperPrograms(programs);
}
