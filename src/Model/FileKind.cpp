/*
 * Sorts files into kinds and gives each kind its texts. A URL is judged by its extension against
 * the document list first, and only then by its MIME type, which passes through the same family
 * tests that serve drag offers and the Open dialog. The order of those tests decides the kind of a
 * type that fits several. The switches and the list of cases are separate, so a new kind has to be
 * added to each of them.
 */
#include "Model/FileKind.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace FileKinds {
namespace {

// Matched by its full name because it belongs to the application family, which the test for text
// types does not cover.
const QString kDocxType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

// True for the type itself, for a descendant of it and for an alias, so either name of a type with
// two will do.
bool conformsTo(const QMimeType &type, const QString &name)
{
    return type.inherits(name);
}

// The family carries its slash, so "video/" matches "video/mp4" by name at once; a type named
// outside the family still matches when one of its ancestors is inside it.
bool conformsToFamily(const QMimeType &type, QLatin1String family)
{
    if (type.name().startsWith(family))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [family](const QString &ancestor) { return ancestor.startsWith(family); });
}

} // namespace

const QList<FileKind> &allCases()
{
    static const QList<FileKind> cases{FileKind::video, FileKind::audio, FileKind::image, FileKind::pdf,
                                       FileKind::document};
    return cases;
}

QString toString(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("video");
    case FileKind::audio: return QStringLiteral("audio");
    case FileKind::image: return QStringLiteral("image");
    case FileKind::pdf: return QStringLiteral("pdf");
    case FileKind::document: return QStringLiteral("document");
    }
    return {};
}

// Searches by way of toString, so the two directions cannot disagree. The match is exact: "pdf" is
// found, while "PDF" and an empty string give nothing.
std::optional<FileKind> fromString(const QString &rawValue)
{
    for (FileKind kind : allCases()) {
        if (toString(kind) == rawValue)
            return kind;
    }
    return std::nullopt;
}

QString label(FileKind kind, int count)
{
    // Only exactly 1 takes the singular, so 0 reads "0 videos".
    const bool one = count == 1;
    QString word;
    switch (kind) {
    case FileKind::video: word = one ? QStringLiteral("video") : QStringLiteral("videos"); break;
    case FileKind::audio: word = one ? QStringLiteral("audio file") : QStringLiteral("audio files"); break;
    case FileKind::image: word = one ? QStringLiteral("image") : QStringLiteral("images"); break;
    case FileKind::pdf: word = one ? QStringLiteral("PDF") : QStringLiteral("PDFs"); break;
    case FileKind::document: word = one ? QStringLiteral("document") : QStringLiteral("documents"); break;
    }
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

QString fallbackSymbol(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("film");
    case FileKind::audio: return QStringLiteral("waveform");
    case FileKind::image: return QStringLiteral("photo");
    case FileKind::pdf: return QStringLiteral("doc");
    case FileKind::document: return QStringLiteral("doc.text");
    }
    return {};
}

const QStringList &documentExtensions()
{
    static const QStringList extensions{QStringLiteral("txt"),  QStringLiteral("text"),
                                        QStringLiteral("md"),   QStringLiteral("markdown"),
                                        QStringLiteral("rtf"),  QStringLiteral("docx"),
                                        QStringLiteral("srt"),  QStringLiteral("vtt")};
    return extensions;
}

std::optional<FileKind> classify(const QUrl &url)
{
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    // The suffix is what follows the last dot, lowered so that "NOTES.MD" matches "md". This comes
    // before the MIME look-up, so the content of such a file has no say.
    if (documentExtensions().contains(info.suffix().toLower()))
        return FileKind::document;

    const QMimeDatabase database;
    // An existing file is typed by name and content; one that cannot be read is typed by its extension alone.
    const QMimeType type = info.exists() ? database.mimeTypeForFile(info, QMimeDatabase::MatchDefault)
                                         : database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid())
        return std::nullopt;
    // An unrecognised file usually arrives here as the valid type application/octet-stream, which
    // fits no family and so yields nothing.
    return classify(type);
}

std::optional<FileKind> classify(const QMimeType &type)
{
    if (!type.isValid())
        return std::nullopt;
    if (conformsToFamily(type, QLatin1String("video/")))
        return FileKind::video;
    if (conformsToFamily(type, QLatin1String("audio/")))
        return FileKind::audio;
    if (conformsTo(type, QStringLiteral("application/pdf")))
        return FileKind::pdf;
    if (conformsToFamily(type, QLatin1String("image/")))
        return FileKind::image;
    // Text comes last because it is the broadest test: SVG, for example, is an image type that
    // also descends from text through XML, and is already taken as an image above.
    if (conformsToFamily(type, QLatin1String("text/")) || conformsTo(type, QStringLiteral("application/rtf"))
        || conformsTo(type, kDocxType))
        return FileKind::document;
    return std::nullopt;
}

std::optional<FileKind> classify(const QStringList &typeIdentifiers)
{
    const QMimeDatabase database;
    // The caller's order decides: an unknown name, then "application/pdf", then "image/png" gives
    // pdf. A known type without a kind is passed over as well and does not end the search.
    for (const QString &identifier : typeIdentifiers) {
        const QMimeType type = database.mimeTypeForName(identifier);
        if (!type.isValid())
            continue;
        if (const auto kind = classify(type))
            return kind;
    }
    return std::nullopt;
}

QStringList openPanelContentTypes(FileKind kind)
{
    QStringList names;
    const QMimeDatabase database;
    for (const QMimeType &type : database.allMimeTypes()) {
        // A type without file name patterns is dropped, since it gives a dialog no extension to
        // filter on. A type of no kind compares unequal to every kind. The document extension list
        // plays no part here.
        if (!type.globPatterns().isEmpty() && classify(type) == kind)
            names.append(type.name());
    }
    // Sorting makes the result independent of the order in which the database lists its types.
    names.sort();
    return names;
}

} // namespace FileKinds
