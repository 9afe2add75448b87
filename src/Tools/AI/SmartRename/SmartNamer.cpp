/*
 * Proposes a file name from the text in an image or PDF. `contentPhrase` picks one line: the
 * tallest recognised one in an image, or the first usable line in a PDF's first two pages, with
 * recognition on page one as the fallback. `sanitize` then cleans and shortens it, `style` sets
 * its form, `derivedBaseName` may put the date in front, and `fileName` fits it to the byte limit.
 * That limit comes last because the date and the extension use up bytes too.
 */
#include "Tools/AI/SmartRename/SmartNamer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Pdf/PdfError.h"
#include "Platform/Vision/VisionError.h"
#include "Tools/Images/ImageEncoder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace SmartNamer {

namespace {

// Both limits apply to the phrase alone; the date is added later and does not count.
constexpr int maxWords = 10;
constexpr int maxCharacters = 64;
/// Pages are read at this many pixels on their long side, and never above 200 pixels per inch.
constexpr double renderLongSide = 3000;
// PDF sizes are in points, 72 to the inch, so 200 pixels per inch is about 2.78 pixels per point.
constexpr double maxRenderScale = 200.0 / 72.0;

// A slash would be read as a folder separator, and Windows refuses every one of these in a name
// except the percent sign.
const QString forbidden = QStringLiteral("/\\?%*|\"<>:\n\r\t");

/// Unicode's Default_Ignorable_Code_Point set (invisible formatting characters).
bool isDefaultIgnorable(char32_t c)
{
    // Both ends of a pair are included; a single code point is written twice.
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto &r) { return c >= r.first && c <= r.second; });
}

QString trimmed(const QString &text, const QString &characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text[start]))
        ++start;
    // Stopping at `start` makes a text of nothing but these characters come out empty.
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString trimSpacesAndTabs(const QString &text)
{
    return trimmed(text, QStringLiteral(" \t"));
}

/// The user-perceived characters of `text`.
QStringList graphemes(const QString &text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // Each boundary ends one character, counted in UTF-16 units, so a letter with a combining
    // accent stays in one piece.
    while (finder.toNextBoundary() != -1) {
        out << text.mid(from, finder.position() - from);
        from = finder.position();
    }
    return out;
}

bool hasLetter(const QString &text)
{
    // Tested by code point, because a letter beyond U+FFFF takes two `QChar`s and neither half is
    // a letter.
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.cbegin(), points.cend(), [](uint c) { return QChar::isLetter(c); });
}

QList<TextLine> recognize(const QImage &image)
{
    try {
        TextLineReader reader(TextLineReader::Layout::page);
        return reader.read(image);
    } catch (const VisionError &error) {
        // An unreadable picture or missing language data only means there is no text to go by.
        qCWarning(lcImaging) << "Reading text for a name failed:" << error.what();
        // An empty list makes `prominentLine` find nothing, so the user reads that no name was
        // found and not a technical error.
        return {};
    }
}

QString imagePhrase(const QUrl &url)
{
    const QImage image = ImageEncoder::uprightImage(url);
    if (image.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    if (const std::optional<QString> line = prominentLine(recognize(image)))
        return *line;
    throw ToolError(QStringLiteral("Pellovane couldn't find anything to name this photo by."));
}

QString pdfPhrase(const QString &path)
{
    std::optional<PdfDocument> document;
    try {
        document.emplace(PdfDocument::open(path));
    } catch (const PdfError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't read this PDF."), error);
    }
    if (document->isLocked())
        throw ToolError(QStringLiteral("This PDF is password-protected. Open it with its password, then try again."));
    const QString noText = QStringLiteral("Pellovane couldn't find text to name this PDF by.");
    try {
        // The PDF's own text is tried first, as it needs no rendering; a page without a usable
        // line passes the search on to the next.
        for (int page = 0; page < std::min(2, document->pageCount()); ++page) {
            if (const std::optional<QString> line = firstMeaningfulLine(document->pageText(page)))
                return *line;
        }
        // The fallback below reads page 0, so a document without pages has to end here.
        if (document->pageCount() < 1)
            throw ToolError(noText);
        const QSizeF size = document->pageSize(0);
        const double longest = std::max(size.width(), size.height());
        // An A4 page is 842 points long: 3000 / 842 is 3.56, so the cap of 2.78 wins and gives
        // about 2339 pixels. A 2000-point poster gets 1.5 and the full 3000. The cap decides for
        // pages shorter than 1080 points, and a page without a size is drawn at 1.0.
        const double scale = std::min(longest > 0 ? renderLongSide / longest : 1.0, maxRenderScale);
        const QImage rendered = document->renderPage(0, scale, PdfPageBackground::white);
        if (const std::optional<QString> line = prominentLine(recognize(rendered)))
            return *line;
    } catch (const PdfError &error) {
        // The file did open, so a failure past that point is reported as having no text, with the
        // cause attached.
        throw ToolError(noText, error);
    }
    throw ToolError(noText);
}

QString contentPhrase(const FileItem &file)
{
    switch (file.kind) {
    case FileKind::image:
        return imagePhrase(file.url);
    case FileKind::pdf:
        return pdfPhrase(file.url.toLocalFile());
    case FileKind::video:
    case FileKind::audio:
    case FileKind::document:
        break;
    }
    throw ToolError(QStringLiteral("Smart Rename works on images and PDFs."));
}

/// `base` cut at a character boundary so that it takes at most `bytes` bytes of UTF-8, then trimmed again.
QString fitBytes(const QString &base, int bytes)
{
    // Measured in UTF-8 bytes but cut between whole characters: with 5 bytes allowed, "ééé" (6
    // bytes) becomes "éé" (4). When even the first character is too big, the result is empty.
    if (base.toUtf8().size() <= bytes)
        return base;
    QString out;
    for (const QString &character : graphemes(base)) {
        if ((out + character).toUtf8().size() > bytes)
            break;
        out += character;
    }
    return trimSpacesAndTabs(out);
}

} // namespace

bool isUsable(const QString &line)
{
    const QString t = trimSpacesAndTabs(line);
    const qsizetype length = graphemes(t).size();
    // The length counts visible characters, not UTF-16 units. "Q3" passes, "A" is too short, and
    // "12.50" has no letter.
    return length >= 2 && length <= 80 && hasLetter(t);
}

std::optional<QString> firstMeaningfulLine(const QString &text)
{
    // Covers the Unicode line and paragraph separators as well as the usual breaks. A "\r\n" pair
    // leaves an empty piece in between, which the split drops.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    for (const QString &piece : text.split(breaks, Qt::SkipEmptyParts)) {
        const QString line = trimSpacesAndTabs(piece);
        if (isUsable(line))
            return line;
    }
    return std::nullopt;
}

std::optional<QString> prominentLine(const QList<TextLine> &lines)
{
    const TextLine *best = nullptr;
    for (const TextLine &line : lines) {
        // Box height stands for the size of the lettering, so a heading beats body text. The
        // strict comparison keeps the earlier of two equally tall lines.
        if (isUsable(line.text) && (!best || line.box.height() > best->box.height()))
            best = &line;
    }
    return best ? std::optional<QString>(best->text) : std::nullopt;
}

QString sanitize(const QString &phrase)
{
    QString cleaned;
    for (const uint c : phrase.toUcs4()) {
        // The range test comes before the narrowing to 16 bits; without it, U+1002F would be cut
        // to 0x002F and taken for a slash. A dropped character becomes a space so that its
        // neighbours don't run together: "Q1/Q2" gives "Q1 Q2".
        const bool drop = (c < 0x10000 && forbidden.contains(QChar(char16_t(c)))) || isDefaultIgnorable(c);
        cleaned += drop ? QStringLiteral(" ") : QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    // Skipping empty parts also closes up the runs of spaces left by dropped characters.
    const QStringList words = cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, maxWords);
    // Punctuation goes only at the ends, so "v1.2" keeps its dot, while a leading dot, which hides
    // a file on Unix, is removed.
    QString joined = trimmed(words.join(QLatin1Char(' ')), QStringLiteral(" .,-_;:"));
    const QStringList characters = graphemes(joined);
    if (characters.size() > maxCharacters)
        joined = trimSpacesAndTabs(characters.mid(0, maxCharacters).join(QString()));
    return joined;
}

QString style(const QString &text, SmartNameStyle nameStyle)
{
    if (nameStyle == SmartNameStyle::titleCase) {
        QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &word : words) {
            const QStringList characters = graphemes(word);
            // Empty parts were skipped, so each word has a first character. The rest is left as it
            // is: "annual REPORT" becomes "Annual REPORT".
            word = characters.first().toUpper() + characters.mid(1).join(QString());
        }
        return words.join(QLatin1Char(' '));
    }
    QString kept;
    for (const uint c : text.toLower().toUcs4()) {
        // Spaces, underscores and hyphens become hyphens, and other characters that are neither
        // letters nor numbers vanish without a gap: "Don't Panic_2" gives "dont-panic-2".
        if (c == ' ' || c == '_' || c == '-')
            kept += QLatin1Char('-');
        else if (QChar::isLetterOrNumber(c))
            kept += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    // Removes doubled and outer hyphens: "a - b" is "a---b" at this point and leaves as "a-b".
    return kept.split(QLatin1Char('-'), Qt::SkipEmptyParts).join(QLatin1Char('-'));
}

QString dateString(const QDateTime &date)
{
    // Year first, so names sort by date; the day is the one in the user's time zone.
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString derivedBaseName(const FileItem &file, const SmartRenameOptions &options)
{
    const QString styled = style(sanitize(contentPhrase(file)), options.style);
    // Tested before the date is added, so no file ends up named by its date alone.
    if (styled.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't find a good name for this file."));
    if (!options.includeDate)
        return styled;
    const QFileInfo info(file.url.toLocalFile());
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // A file that is gone or has no valid time gets its name without a date instead of an error.
    if (!modified.isValid())
        return styled;
    const QString separator = options.style == SmartNameStyle::titleCase ? QStringLiteral(" ") : QStringLiteral("-");
    return dateString(modified) + separator + styled;
}

QString fileName(const QString &baseName, const QString &extension)
{
    const QString tail = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // The extension is kept whole and the base gives way: ".jpeg" takes 5 bytes, leaving
    // `maxNameBytes` - 5 for the base.
    return fitBytes(baseName, maxNameBytes - int(tail.toUtf8().size())) + tail;
}

QString outputName(const FileItem &file, const SmartRenameOptions &options)
{
    // `suffix()` is the part after the last dot, so "notes.v2.pdf" keeps only "pdf".
    return fileName(derivedBaseName(file, options), QFileInfo(file.url.path()).suffix());
}

} // namespace SmartNamer
