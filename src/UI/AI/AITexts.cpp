/*
 * Turns working files, options and detection states into the short texts of the AI screens, and
 * transcript bytes into readable text. The functions keep no state, so a result depends on the
 * arguments alone. The transcript half runs in steps: strict UTF-8 decoding, splitting into lines,
 * then a filter. That filter differs by purpose: the preview judges each line by itself, while the
 * copy text tracks where a cue begins and ends.
 */
#include "UI/AI/AITexts.h"

#include "Util/Format.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace AITexts {

namespace {

// Plain digits without group separators, so 12000 stays "12000" in a pixel size.
QString figureNumber(qint64 value)
{
    return QString::number(value);
}

/// Decodes `bytes` as UTF-8, refusing any malformed sequence.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // `Stateless` makes a sequence cut off at the end of the bytes an error, where a stateful
    // decoder would wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming `QString` matters: `decode()` returns a lazy object that does its work on conversion.
    // With `auto`, `hasError()` below would be asked before anything was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Beyond LF and CR this accepts vertical tab, form feed, next line and the Unicode line and
// paragraph separators.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

/// The lines of `text`, split at every line break (CR LF counting once), empty ones kept.
QStringList lines(const QString &text)
{
    QStringList out;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c)) {
            line.append(c);
            continue;
        }
        // Steps over the LF of a CR LF pair, so "a\r\nb" gives "a" and "b" with no empty line
        // between. An extra empty line would end a cue early in `transcriptCopyText()`.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        out << line;
        line.clear();
    }
    // The rest after the last break is added even when empty: "a\n" gives "a" and "", and an empty
    // text gives one empty line.
    out << line;
    return out;
}

// Strips spaces and tabs only; other white space, such as a no-break space, counts as content. A
// blank line makes both ends meet and gives an empty string.
QString trimmedHorizontal(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line.at(start) == u' ' || line.at(start) == u'\t'))
        ++start;
    while (end > start && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
        --end;
    return line.mid(start, end - start);
}

/// A whole signed decimal number within 64 bits: a cue number, never caption text.
bool isWholeNumber(const QString &trimmed)
{
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed.at(i) == u'+' || trimmed.at(i) == u'-'))
        ++i;
    // Catches an empty string and a lone sign.
    if (i == trimmed.size())
        return false;
    for (qsizetype j = i; j < trimmed.size(); ++j)
        if (trimmed.at(j) < u'0' || trimmed.at(j) > u'9')
            return false;
    // Only the range is still open here. 9223372036854775807 passes, while one more overflows and
    // is thus treated as caption text.
    bool ok = false;
    trimmed.toLongLong(&ok, 10);
    return ok;
}

// Looks at one line without its neighbours, so a spoken "42" is dropped like a cue number.
// "WEBVTT" must be the whole line; a header with a title after it is kept.
bool isCaptionLine(const QString &line)
{
    const QString trimmed = trimmedHorizontal(line);
    return !trimmed.isEmpty() && trimmed != QLatin1String("WEBVTT") && !isWholeNumber(trimmed)
           && !trimmed.contains(QLatin1String("-->"));
}

} // namespace

QString countTitle(const QList<FileItem> &files, const QString &verb, const QString &noun)
{
    if (files.size() < 2)
        return verb;
    return QStringLiteral("%1 %2 %3").arg(verb).arg(files.size()).arg(noun);
}

int imageCount(const QList<FileItem> &files)
{
    return static_cast<int>(
        std::count_if(files.cbegin(), files.cend(), [](const FileItem &file) { return file.kind == FileKind::image; }));
}

FigureText transcribeFigure(const QList<FileItem> &files)
{
    const double total = VideoTexts::totalDuration(files);
    const QString caption = QStringLiteral("of speech · on your computer");
    return {total > 0 ? Format::duration(total) : QStringLiteral("—"), caption};
}

FigureText removeBgFigure(int fileCount, RemoveBgModel::Phase::Kind phase, int subjectCount, int selectedCount)
{
    using Kind = RemoveBgModel::Phase::Kind;
    // Phase and subject counts describe a single photo, so they are ignored for any other number
    // of files, zero included.
    if (fileCount != 1)
        return {QStringLiteral("%1 cut-outs").arg(fileCount), QStringLiteral("The main subject of each")};
    switch (phase) {
    case Kind::detecting: return {QStringLiteral("Looking…"), QStringLiteral("Finding the subject")};
    case Kind::ready:
        if (subjectCount == 1)
            return {QStringLiteral("1 subject"), QStringLiteral("Drag the slider to compare")};
        return {QStringLiteral("Keeping %1 of %2").arg(selectedCount).arg(subjectCount),
                QStringLiteral("Drag the slider to compare")};
    case Kind::noSubject: return {QStringLiteral("No subject"), QStringLiteral("Try another photo")};
    // Neither phase has a subject to report, so both leave the switch for the neutral figure below
    // it.
    case Kind::idle:
    case Kind::failed: break;
    }
    return {QStringLiteral("—"), QStringLiteral("PNG")};
}

FigureText smartRenameFigure(const SmartRenameOptions &options)
{
    const QString value = options.style == SmartNameStyle::titleCase ? QStringLiteral("Beach Day In Goa")
                                                                     : QStringLiteral("beach-day-in-goa");
    return {value, options.includeDate ? QStringLiteral("With the date · copies, originals kept")
                                       : QStringLiteral("Copies · originals kept")};
}

FigureText blurFacesFigure(bool detectsAnything)
{
    if (detectsAnything)
        return {QStringLiteral("Same look"), QStringLiteral("Only faces and plates change")};
    return {QStringLiteral("Nothing to hide"), QStringLiteral("Pick faces or plates")};
}

QString scanTitle(const QList<FileItem> &files)
{
    const int images = imageCount(files);
    // Counts photos and not listed files: one photo beside two other files still gives "Scan", as
    // does a list without photos.
    return images < 2 ? QStringLiteral("Scan") : QStringLiteral("Scan %1 photos").arg(images);
}

FigureText scanFigure(const QList<FileItem> &files)
{
    const int images = imageCount(files);
    return {QStringLiteral("1 PDF"), images == 1 ? QStringLiteral("1 page, straightened")
                                                 : QStringLiteral("%1 pages, straightened").arg(images)};
}

QString scanCaption(const QList<FileItem> &files)
{
    // The caption counts what the job will turn into pages: the photos, not every listed file.
    return QStringLiteral("%1 photos become one PDF").arg(imageCount(files));
}

FigureText upscaleFigure(const QList<FileItem> &files, UpscaleFactor factor)
{
    const int f = UpscaleFactors::rawValue(factor);
    if (files.size() == 1 && files.first().pixelSize) {
        // Truncates before multiplying, so the two lines of the figure agree: a width of 100.7 at
        // 2× reads 200 from 100, not 201. The 64-bit type keeps the product from overflowing an
        // `int`.
        const auto w = static_cast<qint64>(std::trunc(files.first().pixelSize->width()));
        const auto h = static_cast<qint64>(std::trunc(files.first().pixelSize->height()));
        return {QStringLiteral("%1 × %2").arg(figureNumber(w * f), figureNumber(h * f)),
                QStringLiteral("from %1 × %2").arg(figureNumber(w), figureNumber(h))};
    }
    return {QStringLiteral("%1×").arg(f), QStringLiteral("Width and height")};
}

QString upscaleHeadline(const FileItem &source, UpscaleFactor factor)
{
    const int f = UpscaleFactors::rawValue(factor);
    QString headline = QStringLiteral("Enlarged %1×").arg(f);
    // Stricter than `upscaleFigure()`: a size with a zero or negative side counts as unknown, and
    // the headline keeps the factor alone.
    if (source.pixelSize && source.pixelSize->width() > 0 && source.pixelSize->height() > 0) {
        const auto w = static_cast<qint64>(std::trunc(source.pixelSize->width()));
        const auto h = static_cast<qint64>(std::trunc(source.pixelSize->height()));
        headline += QStringLiteral(" · %1 × %2").arg(figureNumber(w * f), figureNumber(h * f));
    }
    return headline;
}

std::optional<QString> transcriptPreview(const QByteArray &bytes)
{
    const std::optional<QString> text = strictUtf8(bytes);
    if (!text)
        return std::nullopt;
    QStringList kept;
    // Lines are kept as they stand, with their own indentation. A cue of "1", a timing line,
    // "Hello" and "there" becomes "Hello there".
    for (const QString &line : lines(*text))
        if (isCaptionLine(line))
            kept << line;
    const QString joined = kept.join(QLatin1Char(' ')).trimmed();
    // Also reached when the kept lines hold only white space that `trimmedHorizontal()` leaves but
    // `trimmed()` removes.
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

std::optional<QString> transcriptCopyText(const QByteArray &bytes, TranscribeFormat format)
{
    std::optional<QString> text = strictUtf8(bytes);
    if (!text || format == TranscribeFormat::text)
        return text;
    // Captions are the lines after a cue's timing line up to the blank line that ends the cue, so a caption
    // that is only a number ("42") is kept while the cue numbers and timings are not.
    QStringList captions;
    bool inCue = false;
    // The order of the tests carries the logic: a timing line opens a cue, a blank one closes it,
    // and the rest counts only in between. For "7", a timing line, "42", a blank line and "8",
    // only "42" is copied. A "WEBVTT" header falls away because no cue is open yet.
    for (const QString &line : lines(*text)) {
        const QString trimmed = trimmedHorizontal(line);
        if (trimmed.contains(QLatin1String("-->"))) {
            inCue = true;
            continue;
        }
        if (trimmed.isEmpty()) {
            inCue = false;
            continue;
        }
        if (inCue)
            captions << trimmed;
    }
    // Captions without any text give an empty string, not none; none is kept for bytes that fail
    // to decode.
    return captions.join(QLatin1Char('\n'));
}

TranscribeFormat transcriptFormat(const QString &path)
{
    // Takes the part after the last dot in lower case, so "talk.en.SRT" compares as "srt". The
    // extensions in `TranscribeFormats` must be lower case and without a dot to match.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (TranscribeFormat format : TranscribeFormats::allCases())
        if (TranscribeFormats::fileExtension(format) == suffix)
            return format;
    return TranscribeFormat::text;
}

QString receiptCount(int rows)
{
    return rows == 1 ? QStringLiteral("1 receipt") : QStringLiteral("%1 receipts").arg(rows);
}

QString rowCount(int rows)
{
    return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
}

QString receiptsRunTitle(int files)
{
    // Zero files share the singular title, unlike `receiptCount()` and `rowCount()`, where 0 takes
    // the plural.
    return files <= 1 ? QStringLiteral("Read receipt") : QStringLiteral("Read %1 receipts").arg(files);
}

} // namespace AITexts
