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

#include <QList>
#include <QString>
#include <QUrl>

class JobRunner;
class QObject;

/// Every tool's view model, made in one place, and what the application model asks of them as a group: the
/// table from tool id to runner, the resets and the few tool-specific hand-overs of the intake. The models
/// are children of the owner given to `make`, which deletes them. GUI thread.
struct AppModelTools {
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
    /// Hands a dropped image to a watermark editor as its logo.
    void setVideoWatermarkLogo(const QUrl &image) const;
    void setPdfWatermarkLogo(const QUrl &image) const;
};
