/*
 * Holds the fixed facts of the quick actions in one table, `facts`, which the text accessors read
 * and `matches` tests files against. `allCases` sets the order in which `actions` offers them and
 * is what `fromString` searches. `jobs` turns an action into job objects with preset options; it
 * does not call `matches`, so a caller that cares about the fit tests it first. A new action needs
 * an entry in `facts`, `toString`, `jobs` and, by hand, in `allCases`.
 */
#include "App/QuickActions/QuickAction.h"

#include "App/QuickActions/MergePdfsJob.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/ToolIds.h"
#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Images/Convert/ConvertImageJob.h"
#include "Tools/PDF/OCR/PdfOCRJob.h"
#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"
#include "Tools/Video/Gif/GifVideoJob.h"

#include <QFileInfo>

#include <algorithm>

namespace QuickActions {
namespace {

/// One row of the actions' fixed facts.
struct Facts {
    // The row holds a view and bare pointers, so what they refer to must live as long as the
    // program, as string literals and function-level static lists do.
    QLatin1StringView toolID;
    const char *title;
    const char *symbol;
    const char *runningVerb;
    FileKind kind;
    qsizetype minFiles;
    qsizetype maxFiles; // 0: no limit
    // Null accepts every extension of the kind.
    const QStringList *extensions = nullptr;
};

// The switch has no default, so a compiler with the usual warnings on points out a case that was
// forgotten.
Facts facts(QuickAction action)
{
    switch (action) {
    case QuickAction::compressVideo:
        return {ToolIds::videoCompress, "Compress Video", "rectangle.compress.vertical", "Compressing", FileKind::video, 1, 0};
    case QuickAction::convertToMP4:
        return {ToolIds::videoConvert, "Convert to MP4", "arrow.2.squarepath", "Converting", FileKind::video, 1, 0,
                &convertibleVideoExtensions()};
    case QuickAction::makeGif:
        // The closing 1, 1 means exactly one file; with 1, 0 any number from one upwards fits.
        return {ToolIds::videoGif, "Make GIF", "photo.stack", "Making a GIF from", FileKind::video, 1, 1};
    case QuickAction::heicToJpg:
        return {ToolIds::imageConvert, "HEIC \u2192 JPG", "arrow.2.squarepath", "Converting", FileKind::image, 1, 0,
                &heicExtensions()};
    case QuickAction::compressImage:
        return {ToolIds::imageCompress, "Compress Image", "rectangle.compress.vertical", "Compressing", FileKind::image, 1, 0};
    case QuickAction::mergePdfs:
        return {ToolIds::pdfPages, "Merge PDFs", "arrow.triangle.merge", "Merging", FileKind::pdf, 2, 0};
    case QuickAction::makeSearchablePdf:
        return {ToolIds::pdfOcr, "Make Searchable PDF", "doc.text.magnifyingglass", "Making searchable", FileKind::pdf, 1, 0};
    case QuickAction::addSubtitles:
        return {ToolIds::videoSubtitles, "Add Subtitles", "captions.bubble", "Opening", FileKind::video, 1, 1};
    }
    // A value outside the enum is undefined behaviour here, whereas `toString` answers it with an
    // empty string.
    Q_UNREACHABLE();
}

} // namespace

const QList<QuickAction> &allCases()
{
    // Built on first use and then shared by reference; C++ makes that first initialisation
    // thread-safe.
    static const QList<QuickAction> cases{
        QuickAction::compressVideo, QuickAction::convertToMP4,  QuickAction::makeGif,
        QuickAction::heicToJpg,     QuickAction::compressImage, QuickAction::mergePdfs,
        QuickAction::makeSearchablePdf, QuickAction::addSubtitles,
    };
    return cases;
}

// These strings are also what a request file carries in "tool", so changing one makes senders and
// readers that use the old spelling fail to match.
QString toString(QuickAction action)
{
    switch (action) {
    case QuickAction::compressVideo: return QStringLiteral("compressVideo");
    case QuickAction::convertToMP4: return QStringLiteral("convertToMP4");
    case QuickAction::makeGif: return QStringLiteral("makeGif");
    case QuickAction::heicToJpg: return QStringLiteral("heicToJpg");
    case QuickAction::compressImage: return QStringLiteral("compressImage");
    case QuickAction::mergePdfs: return QStringLiteral("mergePdfs");
    case QuickAction::makeSearchablePdf: return QStringLiteral("makeSearchablePdf");
    case QuickAction::addSubtitles: return QStringLiteral("addSubtitles");
    }
    return {};
}

std::optional<QuickAction> fromString(const QString &rawValue)
{
    // Searching through `toString` keeps both directions in step. "compressvideo" finds nothing,
    // because the comparison is exact.
    for (QuickAction action : allCases()) {
        if (toString(action) == rawValue)
            return action;
    }
    return std::nullopt;
}

QString toolID(QuickAction action) { return facts(action).toolID; }
QString title(QuickAction action) { return QString::fromUtf8(facts(action).title); }
QString symbol(QuickAction action) { return QString::fromUtf8(facts(action).symbol); }
QString runningVerb(QuickAction action) { return QString::fromUtf8(facts(action).runningVerb); }
bool opensEditor(QuickAction action) { return action == QuickAction::addSubtitles; }

const QStringList &convertibleVideoExtensions()
{
    // Entries are lower case and without a dot, the form that `matches` looks up.
    static const QStringList extensions{"mov", "m4v", "qt", "3gp", "3g2"};
    return extensions;
}

const QStringList &heicExtensions()
{
    static const QStringList extensions{"heic", "heif", "heics"};
    return extensions;
}

bool matches(QuickAction action, const QList<FileItem> &files)
{
    const Facts rule = facts(action);
    // Two videos fail `makeGif` (2 > 1) and one PDF fails `mergePdfs` (1 < 2). Every row asks for
    // at least one file, so an empty list ends here; `all_of` below would accept it.
    if (files.size() < rule.minFiles || (rule.maxFiles > 0 && files.size() > rule.maxFiles))
        return false;
    return std::all_of(files.begin(), files.end(), [&rule](const FileItem &file) {
        if (file.kind != rule.kind)
            return false;
        // The suffix is the part after the last dot, so "clip.old.MOV" is looked up as "mov".
        return !rule.extensions || rule.extensions->contains(QFileInfo(file.url.path()).suffix().toLower());
    });
}

// A single video named "a.mov" yields `compressVideo`, `convertToMP4`, `makeGif` and
// `addSubtitles`; two such videos yield only the first two.
QList<QuickAction> actions(const QList<FileItem> &files)
{
    QList<QuickAction> fitting;
    for (QuickAction action : allCases()) {
        if (matches(action, files))
            fitting.append(action);
    }
    return fitting;
}

QList<JobPtr> jobs(QuickAction action, const QList<FileItem> &files, const HelperPrograms &programs)
{
    switch (action) {
    case QuickAction::compressVideo: return BatchToolModel::jobsEach<CompressVideoJob>(files, CompressOptions{});
    case QuickAction::convertToMP4: {
        ConvertVideoOptions options;
        options.codec = ConvertCodec::sameAsSource;
        options.container = ConvertContainer::mp4;
        options.quality = ConvertQuality::balanced;
        options.keepAudio = true;
        options.keepHDR = true;
        return BatchToolModel::jobsEach<ConvertVideoJob>(files, options);
    }
    case QuickAction::makeGif: {
        GifOptions options;
        options.preset = GifPreset::small;
        options.targetSizeEnabled = true;
        options.targetMB = 10;
        return BatchToolModel::jobsEach<GifVideoJob>(files, options);
    }
    case QuickAction::heicToJpg: {
        const ImageConvertOptions options{ImageFormat::jpeg, 0.85, false};
        return BatchToolModel::jobsEach<ConvertImageJob>(files, options, programs);
    }
    case QuickAction::compressImage:
        return BatchToolModel::jobsEach<CompressImageJob>(files, ImageCompressOptions{});
    // The one action whose files share a job: five PDFs give a list of one. Fewer than two give
    // none, which the quick-action centre takes as nothing to run.
    case QuickAction::mergePdfs:
        if (files.size() < 2)
            return {};
        return {std::make_shared<MergePdfsJob>(files)};
    case QuickAction::makeSearchablePdf:
        return BatchToolModel::jobsEach<PdfOCRJob>(files, PdfOCROptions{}, std::optional<QString>());
    case QuickAction::addSubtitles: return {};
    }
    return {};
}

} // namespace QuickActions
