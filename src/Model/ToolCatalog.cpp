/*
 * Holds the table of tools and answers questions about it. Five row functions, one for each
 * category, build their tools through a shared row maker that fills in the category and, where a
 * row names none, the accepted file kind. The rows are joined once into a static list, and the
 * look-ups scan that list, so their results keep its order; suggestions follow an order of their
 * own. Look-ups by category or kind include planned tools, and the listed variants filter them out
 * afterwards. The callers get copies, except from the two functions that return a reference to a
 * static list.
 */
#include "Model/ToolCatalog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ToolCatalog
{
namespace
{

// Names for the availability argument, so that a row reads "planned" instead of a bare false.
constexpr bool available = true;
constexpr bool planned = false;

/// Builds the rows of one category; a row that names no kinds takes its category's kind.
struct RowMaker {
    // Stamped on every row this maker builds, and the source of the default kind.
    ToolCategory category;

    // The last two arguments may be left out, giving an available tool without requirements. The
    // kinds may not, so a row content with the default still writes an empty pair of braces. A row
    // that states a requirement has to state its availability too, because that argument comes
    // first.
    Tool operator()(QString id, QString name, QString symbol, QString summary, QStringList synonyms, FileKindSet kinds,
                    bool isAvailable = available, ToolRequirement requirement = ToolRequirement::none) const
    {
        // Named kinds replace the default and are not added to it: in a video row, empty braces
        // become {video}, while a row that names only audio would no longer accept video. The ai
        // category has no default, so an empty set would stay empty there and no look-up by file
        // kind would find the row.
        if (kinds.empty()) {
            if (const std::optional<FileKind> kind = ToolCategories::defaultKind(category))
                kinds.insert(*kind);
        }
        // The values are matched to the fields of Tool by position. The identifier, name, symbol
        // and summary are all strings, so two of them swapped would still compile; a change to the
        // field order in Tool has to be repeated here.
        return Tool{std::move(id),       std::move(name), std::move(symbol), category,        std::move(summary),
                    std::move(synonyms), isAvailable,     requirement,       std::move(kinds)};
    }
};

// Fourteen rows, the last of them planned. Replace Audio and Watermark take a second kind of input
// next to the video, so they name both kinds; the others leave the braces empty and accept video
// alone. The order here is the order in which the look-ups return the rows.
QList<Tool> videoRows()
{
    const RowMaker row{ToolCategory::video};
    return {
        row(u"video.compress"_s, u"Compress"_s, u"rectangle.compress.vertical"_s,
            u"Compress a video to a target size."_s,
            {u"compress"_s, u"shrink"_s, u"smaller"_s, u"whatsapp"_s, u"discord"_s, u"email"_s, u"reduce size"_s,
             u"target size"_s},
            {}),
        row(u"video.convert"_s, u"Convert"_s, u"arrow.2.squarepath"_s, u"Convert a video to another format."_s,
            {u"convert"_s, u"mp4"_s, u"mov"_s, u"hevc"_s, u"prores"_s, u"format"_s, u"codec"_s}, {}),
        row(u"video.trim"_s, u"Trim"_s, u"scissors"_s, u"Trim a video to the part you want."_s,
            {u"trim"_s, u"cut"_s, u"clip"_s, u"split"_s, u"shorten"_s}, {}),
        row(u"video.gif"_s, u"Make GIF"_s, u"photo.stack"_s, u"Turn a clip into an animated GIF."_s,
            {u"gif"_s, u"animated"_s, u"loop"_s}, {}),
        row(u"video.subtitles"_s, u"Subtitles"_s, u"captions.bubble"_s, u"Add captions, made on your computer."_s,
            {u"subtitles"_s, u"captions"_s, u"srt"_s, u"vtt"_s, u"transcribe"_s, u"burn in"_s}, {}),
        row(u"video.merge"_s, u"Merge"_s, u"arrow.triangle.merge"_s, u"Join several clips into one video."_s,
            {u"merge"_s, u"join"_s, u"combine"_s}, {}),
        row(u"video.resize"_s, u"Resize & Crop"_s, u"crop"_s, u"Resize or crop to a new aspect ratio."_s,
            {u"resize"_s, u"crop"_s, u"aspect"_s, u"9:16"_s, u"square"_s}, {}),
        row(u"video.speed"_s, u"Speed"_s, u"speedometer"_s, u"Speed a video up or slow it down."_s,
            {u"speed"_s, u"slow"_s, u"fast"_s, u"timelapse"_s}, {}),
        row(u"video.mute"_s, u"Mute"_s, u"speaker.slash"_s, u"Remove a video's audio track."_s,
            {u"mute"_s, u"silence"_s, u"remove audio"_s}, {}),
        row(u"video.replaceAudio"_s, u"Replace Audio"_s, u"speaker.wave.2"_s, u"Replace a video's audio track."_s,
            {u"replace audio"_s, u"soundtrack"_s, u"dub"_s, u"music"_s}, {FileKind::video, FileKind::audio}),
        row(u"video.extractAudio"_s, u"Extract Audio"_s, u"waveform"_s, u"Save a video's audio as its own file."_s,
            {u"extract audio"_s, u"rip audio"_s, u"mp3"_s, u"m4a"_s}, {}),
        row(u"video.frames"_s, u"Extract Frames"_s, u"photo.on.rectangle"_s, u"Save still frames from a video."_s,
            {u"frames"_s, u"thumbnail"_s, u"still"_s, u"screenshot"_s}, {}),
        row(u"video.watermark"_s, u"Watermark"_s, u"drop"_s, u"Add a watermark to a video."_s,
            {u"watermark"_s, u"logo"_s, u"brand"_s, u"stamp"_s}, {FileKind::video, FileKind::image}),
        row(u"video.removeSilences"_s, u"Remove Silences"_s, u"waveform.badge.minus"_s,
            u"Cut silent gaps for tighter talking videos."_s,
            {u"remove silences"_s, u"jump cuts"_s, u"silence"_s, u"talking"_s, u"pauses"_s, u"tighten"_s}, {}, planned),
    };
}

// Four rows that all accept audio alone. Record and Clean Up are planned, which leaves two when
// only available tools are listed.
QList<Tool> audioRows()
{
    const RowMaker row{ToolCategory::audio};
    return {
        row(u"audio.record"_s, u"Record"_s, u"mic"_s, u"Record audio on your computer."_s,
            {u"record"_s, u"capture"_s, u"microphone"_s}, {}, planned),
        row(u"audio.trim"_s, u"Trim"_s, u"scissors"_s, u"Trim audio to the part you want."_s,
            {u"trim"_s, u"cut"_s, u"clip"_s}, {}),
        row(u"audio.convert"_s, u"Convert"_s, u"arrow.2.squarepath"_s, u"Convert audio to M4A, MP3, WAV or AIFF."_s,
            {u"convert"_s, u"mp3"_s, u"m4a"_s, u"wav"_s, u"aiff"_s, u"aac"_s}, {}),
        row(u"audio.cleanup"_s, u"Clean Up"_s, u"wand.and.stars"_s, u"Reduce noise and even out the volume."_s,
            {u"clean"_s, u"noise"_s, u"denoise"_s, u"loudness"_s, u"normalize"_s, u"podcast"_s}, {}, planned),
    };
}

// Five available rows, all taking the default kind, image. Their identifiers begin with "image"
// although the category's raw value is "images", so an identifier's prefix cannot be used as a
// category name.
QList<Tool> imagesRows()
{
    const RowMaker row{ToolCategory::images};
    return {
        row(u"image.convert"_s, u"Convert"_s, u"arrow.2.squarepath"_s, u"Convert HEIC to JPG, PNG or WebP."_s,
            {u"convert"_s, u"heic"_s, u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"bulk"_s}, {}),
        row(u"image.compress"_s, u"Compress"_s, u"rectangle.compress.vertical"_s,
            u"Compress a photo to a target size."_s,
            {u"compress"_s, u"shrink"_s, u"smaller"_s, u"target size"_s, u"kb"_s}, {}),
        row(u"image.resize"_s, u"Resize"_s, u"arrow.up.left.and.arrow.down.right"_s,
            u"Resize a photo to new dimensions."_s, {u"resize"_s, u"scale"_s, u"dimensions"_s, u"longest side"_s}, {}),
        row(u"image.stripMetadata"_s, u"Strip Metadata"_s, u"mappin.slash"_s, u"Remove GPS and EXIF data."_s,
            {u"metadata"_s, u"exif"_s, u"gps"_s, u"location"_s, u"privacy"_s}, {}),
        row(u"image.watermark"_s, u"Watermark"_s, u"drop"_s, u"Add a watermark to a photo."_s,
            {u"watermark"_s, u"logo"_s, u"brand"_s, u"stamp"_s}, {}),
    };
}

// Nine rows, of which Redact and Sign are planned. Images ↔ PDF and Watermark also accept images,
// so a look-up by the image kind returns them although they belong to the PDF category. The
// identifier "pdf.pages" is compared again in contextualName and has to stay the same in both
// places.
QList<Tool> pdfRows()
{
    const RowMaker row{ToolCategory::pdf};
    return {
        row(u"pdf.pages"_s, u"Page editor"_s, u"doc.on.doc"_s, u"Merge, split, reorder and rotate pages."_s,
            {u"merge"_s, u"split"_s, u"reorder"_s, u"delete"_s, u"extract"_s, u"rotate"_s, u"pages"_s, u"combine"_s},
            {}),
        row(u"pdf.compress"_s, u"Compress"_s, u"rectangle.compress.vertical"_s, u"Reduce a PDF's file size."_s,
            {u"compress"_s, u"shrink"_s, u"smaller"_s, u"downsample"_s}, {}),
        row(u"pdf.ocr"_s, u"Make Searchable"_s, u"doc.text.magnifyingglass"_s,
            u"Make a scanned PDF searchable with OCR."_s,
            {u"ocr"_s, u"searchable"_s, u"scan"_s, u"text"_s, u"recognize"_s}, {}),
        row(u"pdf.password"_s, u"Lock / unlock"_s, u"lock"_s, u"Add or remove a PDF password."_s,
            {u"password"_s, u"encrypt"_s, u"lock"_s, u"unlock"_s, u"protect"_s}, {}),
        row(u"pdf.imagesToPdf"_s, u"Images ↔ PDF"_s, u"doc.richtext"_s, u"Convert between images and PDF."_s,
            {u"images to pdf"_s, u"jpg to pdf"_s, u"export pages"_s, u"convert"_s}, {FileKind::image, FileKind::pdf}),
        row(u"pdf.redact"_s, u"Redact"_s, u"eye.slash"_s, u"Remove content from a PDF for good."_s,
            {u"redact"_s, u"remove"_s, u"censor"_s, u"black out"_s, u"hide"_s}, {}, planned),
        row(u"pdf.pageNumbers"_s, u"Page Numbers"_s, u"number"_s, u"Add page numbers to a PDF."_s,
            {u"page numbers"_s, u"numbering"_s, u"pagination"_s}, {}),
        row(u"pdf.watermark"_s, u"Watermark"_s, u"drop"_s, u"Add a watermark to every page."_s,
            {u"watermark"_s, u"logo"_s, u"brand"_s, u"stamp"_s}, {FileKind::image, FileKind::pdf}),
        row(u"pdf.sign"_s, u"Sign"_s, u"signature"_s, u"Add your signature to a PDF."_s,
            {u"sign"_s, u"signature"_s, u"initials"_s}, {}, planned),
    };
}

// Thirteen available rows, each naming its kinds because this category has no default. Six depend
// on something the machine must offer: Translate on the translation engine, and Chat with PDF,
// Summarize, Meeting Notes, Receipts and Video Chapters on the language model. Availability does
// not reflect that; the requirement is tested separately through Tool::isSupported.
QList<Tool> aiRows()
{
    const RowMaker row{ToolCategory::ai};
    return {
        row(u"ai.transcribe"_s, u"Transcribe"_s, u"text.bubble"_s, u"Turn speech into text, on your computer."_s,
            {u"transcribe"_s, u"transcript"_s, u"text"_s, u"srt"_s, u"docx"_s, u"speech"_s, u"subtitles"_s},
            {FileKind::video, FileKind::audio}),
        row(u"ai.removeBg"_s, u"Remove Background"_s, u"person.crop.rectangle"_s,
            u"Remove the background from a photo."_s,
            {u"remove background"_s, u"cutout"_s, u"transparent"_s, u"subject"_s, u"mask"_s}, {FileKind::image}),
        row(u"ai.smartRename"_s, u"Smart Rename"_s, u"character.cursor.ibeam"_s,
            u"Rename files from what's inside them."_s, {u"rename"_s, u"smart rename"_s, u"auto name"_s, u"organize"_s},
            {FileKind::image, FileKind::pdf}),
        row(u"ai.blurFaces"_s, u"Blur Faces & Plates"_s, u"person.crop.circle.badge.xmark"_s,
            u"Blur faces and license plates automatically."_s,
            {u"blur"_s, u"faces"_s, u"plates"_s, u"anonymize"_s, u"privacy"_s, u"redact"_s},
            {FileKind::video, FileKind::image}),
        row(u"ai.scanToPdf"_s, u"Scan to PDF"_s, u"doc.viewfinder"_s, u"Turn photos of documents into a clean PDF."_s,
            {u"scan"_s, u"document"_s, u"camera"_s, u"deskew"_s, u"flatten"_s, u"pdf"_s}, {FileKind::image}),
        row(u"ai.findDuplicates"_s, u"Find Duplicates"_s, u"square.on.square"_s,
            u"Find duplicate and near-identical photos."_s,
            {u"duplicates"_s, u"similar"_s, u"dedupe"_s, u"copies"_s, u"near-identical"_s}, {FileKind::image}),
        row(u"ai.upscale"_s, u"Upscale Image"_s, u"arrow.up.backward.and.arrow.down.forward"_s,
            u"Enlarge a photo without losing detail."_s,
            {u"upscale"_s, u"enlarge"_s, u"super resolution"_s, u"sharpen"_s, u"enhance"_s}, {FileKind::image}),
        row(u"ai.translate"_s, u"Translate"_s, u"globe"_s, u"Translate documents and subtitles."_s,
            {u"translate"_s, u"translation"_s, u"language"_s, u"subtitles"_s, u"srt"_s, u"vtt"_s, u"docx"_s, u"txt"_s},
            {FileKind::pdf, FileKind::document}, available, ToolRequirement::translationEngine),
        row(u"ai.chatPdf"_s, u"Chat with PDF"_s, u"bubble.left.and.bubble.right"_s, u"Ask questions about a PDF."_s,
            {u"chat"_s, u"ask"_s, u"question"_s, u"pdf"_s, u"assistant"_s, u"cite"_s, u"pages"_s}, {FileKind::pdf},
            available, ToolRequirement::languageModel),
        row(u"ai.summarize"_s, u"Summarize"_s, u"list.bullet.rectangle"_s, u"Summarize a document or recording."_s,
            {u"summarize"_s, u"summary"_s, u"tldr"_s, u"key points"_s, u"recap"_s},
            {FileKind::video, FileKind::audio, FileKind::pdf, FileKind::document}, available,
            ToolRequirement::languageModel),
        row(u"ai.meetingNotes"_s, u"Meeting Notes"_s, u"note.text"_s, u"Turn a recording into clean meeting notes."_s,
            {u"meeting"_s, u"notes"_s, u"minutes"_s, u"action items"_s, u"recording"_s, u"decisions"_s},
            {FileKind::video, FileKind::audio}, available, ToolRequirement::languageModel),
        row(u"ai.receiptsToSheet"_s, u"Receipts → Spreadsheet"_s, u"tablecells"_s,
            u"Pull receipts into a spreadsheet."_s,
            {u"receipts"_s, u"expenses"_s, u"spreadsheet"_s, u"csv"_s, u"xlsx"_s, u"invoice"_s, u"extract"_s},
            {FileKind::image, FileKind::pdf}, available, ToolRequirement::languageModel),
        row(u"ai.videoChapters"_s, u"Video Chapters & Description"_s, u"list.bullet.below.rectangle"_s,
            u"Generate chapters and a description for a video."_s,
            {u"chapters"_s, u"description"_s, u"youtube"_s, u"timestamps"_s, u"outline"_s, u"tags"_s, u"titles"_s},
            {FileKind::video}, available, ToolRequirement::languageModel),
    };
}

// Works on its own copy of the list, so filtering the result of all() leaves the static table as
// it was. The rows that remain keep their order.
QList<Tool> keepListed(QList<Tool> rows, bool includePlanned)
{
    if (!includePlanned)
        rows.removeIf([](const Tool &tool) { return !tool.isAvailable; });
    return rows;
}

} // namespace

// The static is initialised on the first call, and the language makes other threads wait until
// that is done. The reference stays valid until the program's statics are destroyed.
const QList<Tool> &all()
{
    static const QList<Tool> rows = [] {
        QList<Tool> joined;
        // The order of the parts is the catalogue order: 14 video, 4 audio, 5 image, 9 PDF and 13
        // AI rows make 45. Appending a list adds its rows one by one, not as a nested list.
        for (const QList<Tool> &part : {videoRows(), audioRows(), imagesRows(), pdfRows(), aiRows()})
            joined.append(part);
        return joined;
    }();
    return rows;
}

// Scans from the front and returns a copy of the first match, which is why identifiers have to be
// unique. Planned tools are found too, so a caller about to open one checks isAvailable.
std::optional<Tool> tool(const QString &id)
{
    const QList<Tool> &rows = all();
    const auto found = std::find_if(rows.begin(), rows.end(), [&id](const Tool &row) { return row.id == id; });
    if (found == rows.end())
        return std::nullopt;
    return *found;
}

// Planned rows are included; for PDF this gives all nine.
QList<Tool> tools(ToolCategory category)
{
    QList<Tool> rows;
    for (const Tool &row : all()) {
        if (row.category == category)
            rows.append(row);
    }
    return rows;
}

// With includePlanned false, PDF shrinks from nine rows to seven.
QList<Tool> listed(ToolCategory category, bool includePlanned)
{
    return keepListed(tools(category), includePlanned);
}

// Goes by what a tool accepts, not by its category, so the result can cross categories: audio
// gives Replace Audio, the four audio rows, Transcribe, Summarize and Meeting Notes, eight in all.
// A tool that takes several kinds turns up under each of them.
QList<Tool> tools(FileKind kind)
{
    QList<Tool> rows;
    for (const Tool &row : all()) {
        if (row.acceptedKinds.contains(kind))
            rows.append(row);
    }
    return rows;
}

// For audio, the eight rows become six once Record and Clean Up are removed.
QList<Tool> listed(FileKind kind, bool includePlanned)
{
    return keepListed(tools(kind), includePlanned);
}

// Filtered once and then kept, so repeated calls cost nothing more. It is a second list, separate
// from the one all() returns.
const QList<Tool> &builtTools()
{
    static const QList<Tool> rows = keepListed(all(), false);
    return rows;
}

QString contextualName(const Tool &tool, const QList<FileItem> &files)
{
    if (tool.id == u"pdf.pages"_s) {
        const auto pdfs =
            std::count_if(files.begin(), files.end(), [](const FileItem &file) { return file.kind == FileKind::pdf; });
        // Files of other kinds are not counted: one PDF with three images keeps "Page editor", and
        // two PDFs give "Merge PDFs". An empty list keeps the tool's own name.
        if (pdfs > 1)
            return u"Merge PDFs"_s;
    }
    return tool.name;
}

// The order of the identifiers is the order of the suggestions and is independent of the
// catalogue. These are plain strings that the compiler does not check against the rows, so
// renaming a tool's identifier means changing it here as well.
QList<Tool> suggested(FileKind kind)
{
    QStringList ids;
    switch (kind) {
    case FileKind::video: ids = {u"video.compress"_s, u"video.trim"_s, u"video.gif"_s, u"video.subtitles"_s}; break;
    case FileKind::audio: ids = {u"audio.trim"_s, u"audio.convert"_s, u"ai.transcribe"_s, u"ai.meetingNotes"_s}; break;
    case FileKind::image: ids = {u"image.convert"_s, u"image.compress"_s, u"ai.removeBg"_s, u"image.resize"_s}; break;
    case FileKind::pdf:
        ids = {u"pdf.pages"_s, u"pdf.compress"_s, u"pdf.ocr"_s, u"ai.chatPdf"_s, u"pdf.password"_s};
        break;
    case FileKind::document: ids = {u"ai.translate"_s, u"ai.summarize"_s}; break;
    }
    QList<Tool> rows;
    // The const view keeps the loop from detaching the shared list, which would copy it.
    for (const QString &id : std::as_const(ids)) {
        const std::optional<Tool> row = tool(id);
        // An identifier without a row, or one whose row is planned, is left out silently and the
        // list gets shorter. All those named above are available at present, so a PDF gets five
        // suggestions, a document two and the other kinds four.
        if (row && row->isAvailable)
            rows.append(*row);
    }
    return rows;
}

} // namespace ToolCatalog
