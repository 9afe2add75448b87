#include "UI/Shell/PlaceholderStages.h"

#include <QList>

namespace PlaceholderStages {
namespace {

/// A tool shown as the generic job stage. The working titles do not depend on options, since a placeholder
/// always runs its model's defaults.
struct JobRow {
    QString id;
    QString workingTitle;
    /// Whether the files are separate jobs of one batch (false: the tool makes one output from the list, or
    /// takes only its first file).
    bool batches = true;
    /// Whether each output is a smaller version of its file (a compression), so its saving may be shown.
    bool showsSaving = false;
};

const QList<JobRow> &jobRows()
{
    static const QList<JobRow> rows{
        {QStringLiteral("video.compress"), QStringLiteral("Compressing"), true, true},
        {QStringLiteral("video.convert"), QStringLiteral("Converting")},
        {QStringLiteral("video.gif"), QStringLiteral("Making your GIF"), false},
        {QStringLiteral("video.mute"), QStringLiteral("Removing the sound")},
        {QStringLiteral("video.extractAudio"), QStringLiteral("Extracting the audio")},
        {QStringLiteral("video.frames"), QStringLiteral("Pulling out frames")},
        {QStringLiteral("video.speed"), QStringLiteral("Changing the speed")},
        {QStringLiteral("video.merge"), QStringLiteral("Merging"), false},
        {QStringLiteral("image.convert"), QStringLiteral("Converting")},
        {QStringLiteral("image.resize"), QStringLiteral("Resizing")},
        {QStringLiteral("image.stripMetadata"), QStringLiteral("Removing metadata")},
        {QStringLiteral("image.compress"), QStringLiteral("Compressing"), true, true},
        {QStringLiteral("audio.convert"), QStringLiteral("Converting")},
        {QStringLiteral("pdf.compress"), QStringLiteral("Compressing"), true, true},
        {QStringLiteral("pdf.ocr"), QStringLiteral("Reading the pages")},
        {QStringLiteral("pdf.imagesToPdf"), QStringLiteral("Making your PDF"), false},
        {QStringLiteral("pdf.pageNumbers"), QStringLiteral("Adding page numbers")},
    };
    return rows;
}

/// Editors first: their default options would only copy the file, or they need typed input.
const QStringList &editorIds()
{
    static const QStringList ids{
        QStringLiteral("video.trim"),      QStringLiteral("video.resize"),       QStringLiteral("video.watermark"),
        QStringLiteral("image.watermark"), QStringLiteral("pdf.watermark"),      QStringLiteral("video.replaceAudio"),
        QStringLiteral("video.subtitles"), QStringLiteral("pdf.pages"),          QStringLiteral("audio.trim"),
        QStringLiteral("pdf.password"),
    };
    return ids;
}

const JobRow *jobRow(const QString &toolId)
{
    for (const JobRow &row : jobRows())
        if (row.id == toolId)
            return &row;
    return nullptr;
}

QString pluralTitle(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("Videos");
    case FileKind::audio: return QStringLiteral("Audio");
    case FileKind::image: return QStringLiteral("Images");
    case FileKind::pdf: return QStringLiteral("PDFs");
    case FileKind::document: return QStringLiteral("Documents");
    }
    return {};
}

} // namespace

Kind kind(const QString &toolId)
{
    return jobRow(toolId) ? Kind::jobStage : Kind::comingSoon;
}

QStringList tableIds()
{
    QStringList ids;
    for (const JobRow &row : jobRows())
        ids << row.id;
    return ids + editorIds();
}

QString formatsLine(const FileKindSet &kinds)
{
    QStringList titles;
    for (const FileKind kind : kinds)
        titles << pluralTitle(kind);
    return titles.join(QStringLiteral(" · "));
}

QString note()
{
    return QStringLiteral("More options for this tool come with its own screen.");
}

JobStage::Spec spec(const Tool &tool)
{
    JobStage::Spec spec;
    spec.tool = tool;
    spec.emptyPrompt = QStringLiteral("Drop files for ") + tool.name;
    if (!tool.acceptedKinds.empty())
        spec.formats = formatsLine(tool.acceptedKinds);
    const JobRow *row = jobRow(tool.id);
    spec.workingTitle = row ? row->workingTitle : tool.name;
    spec.batches = row ? row->batches : true;
    spec.showsSaving = row && row->showsSaving;
    return spec;
}

} // namespace PlaceholderStages
