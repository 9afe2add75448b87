// The PDF tools' records.
#include "App/Records/FamilyRecords.h"
#include "App/Records/ToolBinding.h"

#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "App/ToolModels/PdfCompressModel.h"
#include "App/ToolModels/PdfOCRModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "App/ToolModels/PdfPasswordModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"

using ToolBinding::bind;

// `bind` finds a model's optional methods, such as `setUnlockPrompt`, `setLogo` or
// `commitPendingEdit`, by their name and arguments. Renaming one in a model therefore still
// compiles, but the record's function of that name is no longer filled in, so the name in
// `ToolBinding.h` has to change along with it.
QList<ToolRecord> FamilyRecords::pdf()
{
    // The start kinds differ here. The pages model is started through a `start()` without
    // arguments, so the file list handed to `startWith` is dropped and the model must already hold
    // what it works on. The password record names no start, and the others pass the full list on.
    // Making a PDF from images, page numbers and watermarking name no `recentsVerb`, so where that
    // is empty their results read "Done with " and the catalogue name. Compressing also shows the
    // output's size.
    return {
        bind<PdfPagesModel>({.id = QStringLiteral("pdf.pages"),
                             .start = ToolStart::withoutFiles,
                             .recentsVerb = QStringLiteral("Pages edited"),
                             .batches = false,
                             .endsOnBatchDone = true}),
        bind<PdfCompressModel>({.id = QStringLiteral("pdf.compress"),
                                .start = ToolStart::wholeList,
                                .workingTitle = QStringLiteral("Compressing"),
                                .resultTitle = QStringLiteral("Compressed"),
                                .recentsVerb = QStringLiteral("Compressed"),
                                .showsSizeSaving = true}),
        bind<PdfOCRModel>({.id = QStringLiteral("pdf.ocr"),
                           .start = ToolStart::wholeList,
                           .workingTitle = QStringLiteral("Reading the pages"),
                           .resultTitle = QStringLiteral("Searchable"),
                           .recentsVerb = QStringLiteral("Made searchable")}),
        // Its start needs the password typed on its own screen.
        bind<PdfPasswordModel>({.id = QStringLiteral("pdf.password"),
                                .resultTitle = QStringLiteral("Password updated"),
                                .recentsVerb = QStringLiteral("Password changed")}),
        bind<ImagesPdfModel>({.id = QStringLiteral("pdf.imagesToPdf"),
                              .start = ToolStart::wholeList,
                              .workingTitle = QStringLiteral("Making your PDF"),
                              .resultTitle = QStringLiteral("Converted"),
                              .batches = false}),
        bind<PageNumbersModel>({.id = QStringLiteral("pdf.pageNumbers"),
                                .start = ToolStart::wholeList,
                                .workingTitle = QStringLiteral("Adding page numbers"),
                                .resultTitle = QStringLiteral("Numbered")}),
        bind<PdfWatermarkModel>({.id = QStringLiteral("pdf.watermark"),
                                 .start = ToolStart::wholeList,
                                 .resultTitle = QStringLiteral("Watermarked"),
                                 .dropRoute = DropRoute::pdfsAndLogo,
                                 .resetsOnHome = true,
                                 .resetsOnClear = true}),
    };
}
