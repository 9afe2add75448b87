// The on-device AI tools' records.
#include "App/Records/FamilyRecords.h"
#include "App/Records/ToolBinding.h"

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

using ToolBinding::bind;

// Each entry states only what is particular to its tool. `bind` looks at the model type while
// compiling and adds the function that makes the model, plus those for running, cancelling and
// resetting where the model has the matching methods. The named fields must appear in the order
// `ToolRecord` declares them, and a field left out keeps its default.
QList<ToolRecord> FamilyRecords::ai()
{
    // The ids must match the tool ids used elsewhere, since recent results look records up by
    // them. No entry here names a `recentsVerb`; where that is empty, the recents line falls back
    // to "Done with " and the tool's catalogue name.
    return {
        bind<TranscribeModel>({.id = QStringLiteral("ai.transcribe"), .resultTitle = QStringLiteral("Transcribed")}),
        bind<RemoveBgModel>({.id = QStringLiteral("ai.removeBg"), .resultTitle = QStringLiteral("Background removed")}),
        bind<SmartRenameModel>({.id = QStringLiteral("ai.smartRename"), .resultTitle = QStringLiteral("Renamed")}),
        bind<BlurFacesModel>({.id = QStringLiteral("ai.blurFaces"), .resultTitle = QStringLiteral("Blurred")}),
        bind<ScanToPdfModel>({.id = QStringLiteral("ai.scanToPdf"),
                              .resultTitle = QStringLiteral("Scanned"),
                              .batches = false}),
        bind<FindDuplicatesModel>({.id = QStringLiteral("ai.findDuplicates")}),
        bind<UpscaleModel>({.id = QStringLiteral("ai.upscale"), .resultTitle = QStringLiteral("Enlarged")}),
        // The text tools keep their own results; a new list resets them in this order.
        bind<TranslateModel>({.id = QStringLiteral("ai.translate")}),
        bind<SummarizeModel>({.id = QStringLiteral("ai.summarize")}),
        bind<MeetingNotesModel>({.id = QStringLiteral("ai.meetingNotes")}),
        bind<VideoChaptersModel>({.id = QStringLiteral("ai.videoChapters")}),
        bind<ReceiptsModel>({.id = QStringLiteral("ai.receiptsToSheet")}),
        bind<ChatPdfModel>({.id = QStringLiteral("ai.chatPdf"), .hasStrip = false}),
    };
}
