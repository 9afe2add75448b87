// The video tools' records.
#include "App/Records/FamilyRecords.h"
#include "App/Records/ToolBinding.h"

#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/GifModel.h"
#include "App/ToolModels/MergeModel.h"
#include "App/ToolModels/MuteModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "App/ToolModels/TrimModel.h"
#include "App/ToolModels/WatermarkModel.h"

using ToolBinding::bind;

// Each entry states the tool's texts and choices as designated initializers, and `bind` completes
// it with the functions that drive the named model. The initializers must follow the order in
// which `ToolRecord` declares its fields, or the code doesn't compile. A field left out keeps the
// default from `ToolRecord`, so an omission is a choice too: `video.mute` sets no `batches` and
// therefore runs one job per file, and without a `recentsVerb` its recent-results line falls back
// to "Done with " and the tool's name. Pairing an identifier with the wrong model type would go
// unnoticed in this list.
QList<ToolRecord> FamilyRecords::video()
{
    // The order matters, because `ToolRecords::all` appends the families as they come and sorts
    // nothing. `start` and `batches` have to agree: the entries with `firstFile` set `batches` to
    // false, since one file gives one run. `video.merge` takes the whole list yet also sets it to
    // false, as all its files end in one output. `video.subtitles` names no `start`, so the strip
    // doesn't start it, and no `resultTitle`, so the top bar doesn't follow its runner; it relies
    // on `endsOnBatchDone` instead. `video.watermark` resets its editor on going home but not on
    // clearing the list, so logo and text survive a cleared list.
    return {
        bind<CompressModel>({.id = QStringLiteral("video.compress"),
                             .start = ToolStart::wholeList,
                             .workingTitle = QStringLiteral("Compressing"),
                             .resultTitle = QStringLiteral("Compressed"),
                             .recentsVerb = QStringLiteral("Compressed"),
                             .showsSizeSaving = true,
                             .offersSort = true}),
        bind<ConvertVideoModel>({.id = QStringLiteral("video.convert"),
                                 .start = ToolStart::wholeList,
                                 .workingTitle = QStringLiteral("Converting"),
                                 .resultTitle = QStringLiteral("Converted"),
                                 .recentsVerb = QStringLiteral("Converted"),
                                 .recentsNamesFormat = true}),
        bind<TrimModel>({.id = QStringLiteral("video.trim"),
                         .start = ToolStart::firstFile,
                         .resultTitle = QStringLiteral("Trimmed"),
                         .recentsVerb = QStringLiteral("Trimmed"),
                         .batches = false}),
        bind<GifModel>({.id = QStringLiteral("video.gif"),
                        .start = ToolStart::firstFile,
                        .workingTitle = QStringLiteral("Making your GIF"),
                        .resultTitle = QStringLiteral("GIF made"),
                        .recentsVerb = QStringLiteral("Made a GIF"),
                        .batches = false}),
        bind<SubtitlesModel>({.id = QStringLiteral("video.subtitles"),
                              .recentsVerb = QStringLiteral("Subtitled"),
                              .batches = false,
                              .endsOnBatchDone = true}),
        bind<MergeModel>({.id = QStringLiteral("video.merge"),
                          .start = ToolStart::wholeList,
                          .workingTitle = QStringLiteral("Merging"),
                          .resultTitle = QStringLiteral("Merged"),
                          .batches = false}),
        bind<ResizeCropModel>({.id = QStringLiteral("video.resize"),
                               .start = ToolStart::firstFile,
                               .resultTitle = QStringLiteral("Resized"),
                               .batches = false}),
        bind<SpeedModel>({.id = QStringLiteral("video.speed"),
                          .start = ToolStart::wholeList,
                          .workingTitle = QStringLiteral("Changing the speed"),
                          .resultTitle = QStringLiteral("Speed changed")}),
        bind<MuteModel>({.id = QStringLiteral("video.mute"),
                         .start = ToolStart::wholeList,
                         .workingTitle = QStringLiteral("Removing the sound"),
                         .resultTitle = QStringLiteral("Muted")}),
        bind<ReplaceAudioModel>({.id = QStringLiteral("video.replaceAudio"),
                                 .start = ToolStart::firstFile,
                                 .resultTitle = QStringLiteral("Audio replaced"),
                                 .batches = false,
                                 .dropRoute = DropRoute::videoSlotAndAudios}),
        bind<ExtractAudioModel>({.id = QStringLiteral("video.extractAudio"),
                                 .start = ToolStart::wholeList,
                                 .workingTitle = QStringLiteral("Extracting the audio"),
                                 .resultTitle = QStringLiteral("Audio extracted")}),
        bind<ExtractFramesModel>({.id = QStringLiteral("video.frames"),
                                  .start = ToolStart::wholeList,
                                  .workingTitle = QStringLiteral("Pulling out frames"),
                                  .resultTitle = QStringLiteral("Frames extracted")}),
        bind<WatermarkModel>({.id = QStringLiteral("video.watermark"),
                              .start = ToolStart::firstFile,
                              .resultTitle = QStringLiteral("Watermarked"),
                              .batches = false,
                              .dropRoute = DropRoute::videoSlotAndLogo,
                              .resetsOnHome = true}),
    };
}
