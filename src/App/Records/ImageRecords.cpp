// The image tools' records.
#include "App/Records/FamilyRecords.h"
#include "App/Records/ToolBinding.h"

#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/StripMetadataModel.h"

using ToolBinding::bind;

// Every record here uses `wholeList`, so each model needs a `start` that accepts a list of files.
// Without one `bind` still compiles but assigns no `startWith`, and only its assertion reveals
// that, in builds that have assertions on.
QList<ToolRecord> FamilyRecords::images()
{
    // `showsSizeSaving` makes the recents line add the output's size after "Compressed", while
    // `recentsNamesFormat` makes the convert line name the output's format. For a model that has
    // both a runner and `reset()`, `bind` keeps two resets apart: `resetRun` clears the runner
    // alone and `resetEditor` calls the model's own `reset()`. The watermark record is the one
    // here that sets the two reset flags.
    return {
        bind<ImageConvertModel>({.id = QStringLiteral("image.convert"),
                                 .start = ToolStart::wholeList,
                                 .workingTitle = QStringLiteral("Converting"),
                                 .resultTitle = QStringLiteral("Converted"),
                                 .recentsVerb = QStringLiteral("Converted"),
                                 .recentsNamesFormat = true}),
        bind<ImageCompressModel>({.id = QStringLiteral("image.compress"),
                                  .start = ToolStart::wholeList,
                                  .workingTitle = QStringLiteral("Compressing"),
                                  .resultTitle = QStringLiteral("Compressed"),
                                  .recentsVerb = QStringLiteral("Compressed"),
                                  .showsSizeSaving = true}),
        bind<ImageResizeModel>({.id = QStringLiteral("image.resize"),
                                .start = ToolStart::wholeList,
                                .workingTitle = QStringLiteral("Resizing"),
                                .resultTitle = QStringLiteral("Resized")}),
        bind<StripMetadataModel>({.id = QStringLiteral("image.stripMetadata"),
                                  .start = ToolStart::wholeList,
                                  .workingTitle = QStringLiteral("Removing metadata"),
                                  .resultTitle = QStringLiteral("Cleaned")}),
        bind<ImageWatermarkModel>({.id = QStringLiteral("image.watermark"),
                                   .start = ToolStart::wholeList,
                                   .resultTitle = QStringLiteral("Watermarked"),
                                   .resetsOnHome = true,
                                   .resetsOnClear = true}),
    };
}
