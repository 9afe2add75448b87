#pragma once

#include "App/AI/BlurFacesModel.h"
#include "App/AI/ChatPdfModel.h"
#include "App/AI/FindDuplicatesModel.h"
#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AI/ScanToPdfModel.h"
#include "App/AI/SmartRenameModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/TranscribeModel.h"
#include "App/AI/TranslateModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/AI/VideoChaptersModel.h"
#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/GifModel.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/MergeModel.h"
#include "App/ToolModels/MuteModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "App/ToolModels/PdfPasswordModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "App/ToolModels/StripMetadataModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "App/ToolModels/TrimModel.h"
#include "App/ToolModels/WatermarkModel.h"

#include <QList>
#include <QString>
#include <QUrl>

class JobRunner;
class PdfUnlockPrompt;
class QObject;

/// Every tool's view model, made in one place in declaration order, and what the application model asks of
/// them as a group: the table from tool id to runner, the resets and the few hand-overs of the intake. The
/// models are children of the owner given to `make`, which deletes them. GUI thread.
struct AppModelTools {
    CompressModel *compress = nullptr;
    ConvertVideoModel *convertVideo = nullptr;
    TrimModel *trim = nullptr;
    GifModel *gif = nullptr;
    MuteModel *mute = nullptr;
    ExtractAudioModel *extractAudio = nullptr;
    ExtractFramesModel *extractFrames = nullptr;
    SpeedModel *speed = nullptr;
    ResizeCropModel *resizeCrop = nullptr;
    MergeModel *merge = nullptr;
    ReplaceAudioModel *replaceAudio = nullptr;
    WatermarkModel *watermark = nullptr;
    SubtitlesModel *subtitles = nullptr;
    ImageConvertModel *imageConvert = nullptr;
    ImageResizeModel *imageResize = nullptr;
    StripMetadataModel *stripMetadata = nullptr;
    ImageWatermarkModel *imageWatermark = nullptr;
    AudioTrimModel *audioTrim = nullptr;
    AudioConvertModel *audioConvert = nullptr;
    ImageCompressModel *imageCompress = nullptr;
    PdfPagesModel *pdfPages = nullptr;
    PdfCompressModel *pdfCompress = nullptr;
    PdfOCRModel *pdfOCR = nullptr;
    PdfPasswordModel *pdfPassword = nullptr;
    ImagesPdfModel *imagesPdf = nullptr;
    PageNumbersModel *pageNumbers = nullptr;
    PdfWatermarkModel *pdfWatermark = nullptr;
    TranscribeModel *transcribe = nullptr;
    RemoveBgModel *removeBg = nullptr;
    ScanToPdfModel *scanToPdf = nullptr;
    SmartRenameModel *smartRename = nullptr;
    FindDuplicatesModel *findDuplicates = nullptr;
    BlurFacesModel *blurFaces = nullptr;
    UpscaleModel *upscale = nullptr;
    TranslateModel *translate = nullptr;
    SummarizeModel *summarize = nullptr;
    MeetingNotesModel *meetingNotes = nullptr;
    VideoChaptersModel *videoChapters = nullptr;
    ReceiptsModel *receipts = nullptr;
    ChatPdfModel *chatPdf = nullptr;

    struct RunnerRow {
        QString toolId;
        JobRunner *runner = nullptr;
    };

    /// Makes every model, in declaration order, as a child of `owner`.
    static AppModelTools make(QObject *owner);

    /// The runner of every job-based tool, in table order.
    QList<RunnerRow> runnerTable() const;
    /// Resets the text models, which keep their own run state, in table order.
    void resetTextModels() const;
    /// Commits a caption edit still pending in the subtitle editor.
    void commitPendingCaptionEdit() const;
    /// Resets the video, image and PDF watermark editors, in that order.
    void resetWatermarkEditors() const;
    /// Resets the image and PDF watermark editors; the video one keeps its logo and text.
    void resetImageAndPdfWatermarkEditors() const;
    /// Installs how the PDF tools ask for a locked file's password (not owned; null: locked files are not asked
    /// about).
    void setPdfUnlockPrompt(PdfUnlockPrompt *prompt) const;
    /// Hands the helper programs' location to the tools whose jobs call them.
    void setHelperPrograms(const HelperPrograms &programs) const;
    /// Hands a dropped image to a watermark editor as its logo.
    void setVideoWatermarkLogo(const QUrl &image) const;
    void setPdfWatermarkLogo(const QUrl &image) const;
};
