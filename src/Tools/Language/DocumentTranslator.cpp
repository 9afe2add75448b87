/*
 * Reads a document into an ordered list of translatable segments and writes the translated list
 * back as a file. Plain text, Markdown, RTF, Word and PDF input all become one string that is
 * split into paragraphs and then into pieces of bounded length; subtitles become timed cues with
 * one segment each. The order and number of segments tie the two halves together, because
 * translations are matched to their sources by position alone. Segment lengths are counted in
 * graphemes, not QChars.
 */
#include "Tools/Language/DocumentTranslator.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Language/LanguageLogging.h"
#include "Platform/Language/RichText.h"
#include "Platform/Language/TextBoundaries.h"
#include "Platform/Language/TextEncoding.h"
#include "Platform/Language/WordDocument.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/Language/TextExport.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"
#include "Tools/Speech/SubtitleWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The largest plain-text or subtitle file read; a bigger one is not a document anyone wants summarized.
constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

QString normalizedLineEnds(QString text)
{
    // The pair goes first: replacing lone carriage returns before it would turn "\r\n" into two
    // line feeds, which the callers read as a block break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString trimmedOfSpacesAndTabs(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(line.at(start)))
        ++start;
    while (end > start && blank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

/// Packs `pieces` in order into chunks of at most `maxLength` characters joined by single spaces. Each
/// piece's length is counted once. With `cutLong`, a chunk longer than the maximum gives up its first
/// `maxLength` characters until it fits (the hard split of one sentence).
QStringList pack(const QStringList &pieces, int maxLength, bool cutLong)
{
    QStringList chunks;
    QString current;
    int currentLength = 0;
    for (const QString &piece : pieces) {
        const int length = TextBoundaries::graphemeCount(piece);
        if (current.isEmpty()) {
            current = piece;
            currentLength = length;
        } else if (currentLength + 1 + length <= maxLength) {
            current += QLatin1Char(' ') + piece;
            currentLength += 1 + length;
        } else {
            chunks.append(current);
            current = piece;
            currentLength = length;
        }
        // Joining never exceeds the maximum, so only a single long piece gets here. With a maximum
        // of 5, "abcdefgh" then "ij" gives "abcde", "fgh" and "ij", since "fgh ij" would be 6. The
        // maximum must be above zero, or the length would never go down.
        while (cutLong && currentLength > maxLength) {
            const qsizetype cut = TextBoundaries::graphemeOffset(current, maxLength);
            chunks.append(current.left(cut));
            current = current.mid(cut);
            currentLength -= maxLength;
        }
    }
    if (!current.isEmpty())
        chunks.append(current);
    return chunks;
}

QStringList hardSplit(const QString &sentence, int maxLength)
{
    // Breaks at spaces first; a word is cut inside only when it alone exceeds the maximum. Runs of
    // spaces collapse to one.
    return pack(sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts), maxLength, true);
}

QString readText(const QString &path)
{
    QFile file(path);
    // The size is tested before readAll(), so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTextFileBytes) {
        qCWarning(lcLanguage).noquote() << "Cannot read the text file" << path << file.errorString();
        throw ToolError(QStringLiteral("Pellovane couldn't read this document."));
    }
    const std::optional<QString> text = TextEncoding::decode(file.readAll());
    if (!text)
        throw ToolError(QStringLiteral("Pellovane couldn't read this document."));
    return *text;
}

QString attributedText(const QString &path, TranslateInputFormat format)
{
    try {
        return format == TranslateInputFormat::rtf ? RichText::readText(path) : WordDocument::readText(path);
    } catch (const Error &error) {
        throw ToolError(format == TranslateInputFormat::rtf ? QStringLiteral("Pellovane couldn't read this RTF file.")
                                                            : QStringLiteral("Pellovane couldn't read this Word document."),
                        error);
    }
}

QString pdfText(const QString &path)
{
    PdfDocument document = PdfJobFrame::openSource(QUrl::fromLocalFile(path), std::nullopt, PdfApostrophe::straight);
    QStringList pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        const QString text = document.pageText(i);
        if (!text.isEmpty())
            pages.append(text);
    }
    // The blank line between pages acts as a paragraph break, so no segment spans two pages.
    return pages.join(QStringLiteral("\n\n"));
}

} // namespace

// Splits into sentences, breaks up those that are still too long, then packs neighbours together
// again. With a maximum of 600, sentences of 300, 250 and 200 characters give two chunks: 300 + 1
// + 250 = 551, and 200, because 752 would be too long. Text within the maximum comes back
// untouched, even its outer whitespace.
QStringList DocumentTranslator::splitLong(const QString &text, int maxLength)
{
    if (TextBoundaries::graphemeCount(text) <= maxLength)
        return {text};
    QStringList sentences;
    for (const QString &sentence : TextBoundaries::sentences(text)) {
        const QString trimmed = sentence.trimmed();
        if (!trimmed.isEmpty())
            sentences.append(trimmed);
    }
    if (sentences.isEmpty())
        sentences.append(text);
    QStringList pieces;
    for (const QString &sentence : sentences) {
        if (TextBoundaries::graphemeCount(sentence) > maxLength)
            pieces.append(hardSplit(sentence, maxLength));
        else
            pieces.append(sentence);
    }
    // Every piece already fits, so no cutting is needed here; the tail of a hard-split sentence
    // may share a chunk with the next sentence.
    return pack(pieces, maxLength, false);
}

// Blank lines separate paragraphs and single line breaks count as wrapping: "one\ntwo\n\nthree"
// gives "one two" and "three". Blocks with only spaces, tabs or line breaks vanish, so the result
// can be empty, which parse() turns into an error.
QStringList DocumentTranslator::paragraphs(const QString &text)
{
    QStringList result;
    for (const QString &block : normalizedLineEnds(text).split(QStringLiteral("\n\n"))) {
        QStringList lines;
        for (const QString &line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString trimmed = trimmedOfSpacesAndTabs(line);
            if (!trimmed.isEmpty())
                lines.append(trimmed);
        }
        const QString paragraph = lines.join(QLatin1Char(' '));
        if (!paragraph.isEmpty())
            result.append(splitLong(paragraph, 600));
    }
    return result;
}

std::optional<double> DocumentTranslator::parseTimestamp(const QString &text)
{
    // Trimming has to come before the cut at the first space, since the text after an arrow
    // normally starts with one. The cut then drops what follows the time, such as the settings of
    // a WebVTT cue; the comma becomes a point so SubRip fractions parse too.
    QString value = trimmedOfSpacesAndTabs(text).replace(QLatin1Char(','), QLatin1Char('.'));
    value = value.section(QLatin1Char(' '), 0, 0);
    const QStringList parts = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    double seconds = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const double number = part.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // Each part shifts the sum by a factor of 60, so two and three parts share one formula:
        // "01:02:03,500" goes 1, 62, 3723.5.
        seconds = seconds * 60 + number;
    }
    return seconds;
}

QList<SubtitleCue> DocumentTranslator::parseSubtitles(const QString &text)
{
    QList<SubtitleCue> cues;
    for (const QString &block : normalizedLineEnds(text).split(QStringLiteral("\n\n"))) {
        const QStringList lines = block.split(QLatin1Char('\n'));
        // The timing line is searched for rather than assumed to be first, because a number or
        // identifier may precede it. Blocks without one, such as a WebVTT header standing alone,
        // are skipped.
        qsizetype timing = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QStringLiteral("-->"))) {
                timing = i;
                break;
            }
        }
        if (timing < 0)
            continue;
        const QStringList times = lines[timing].split(QStringLiteral("-->"));
        if (times.size() != 2)
            continue;
        const std::optional<double> start = parseTimestamp(times[0]);
        const std::optional<double> end = parseTimestamp(times[1]);
        if (!start || !end)
            continue;
        // The text is whatever follows the timing line, with its inner line breaks kept. A cue
        // without text is still added and keeps its place in the list.
        cues.append({*start, *end, lines.mid(timing + 1).join(QLatin1Char('\n')).trimmed()});
    }
    return cues;
}

TranslatableDocument DocumentTranslator::parse(const QString &path)
{
    const std::optional<TranslateInputFormat> format = TranslateInputFormats::detect(path);
    if (!format)
        throw ToolError(QStringLiteral("Pellovane can't translate this kind of file yet."));
    TranslatableDocument document;
    document.input = *format;
    switch (*format) {
    case TranslateInputFormat::txt:
    case TranslateInputFormat::md:
        document.segments = paragraphs(readText(path));
        break;
    case TranslateInputFormat::rtf:
    case TranslateInputFormat::docx:
        document.segments = paragraphs(attributedText(path, *format));
        break;
    case TranslateInputFormat::pdf:
        document.segments = paragraphs(pdfText(path));
        break;
    case TranslateInputFormat::srt:
    case TranslateInputFormat::vtt:
        document.cues = parseSubtitles(readText(path));
        if (document.cues.isEmpty())
            throw ToolError(QStringLiteral("Pellovane couldn't find any captions in this file."));
        // Empty captions are included as well, so segment i belongs to cue i and write() can put
        // the times back by index.
        for (const SubtitleCue &cue : document.cues)
            document.segments.append(cue.text);
        break;
    }
    if (document.segments.isEmpty())
        throw ToolError(QStringLiteral("This document has no text to translate."));
    return document;
}

QString DocumentTranslator::outputName(const QString &sourcePath, TranslateInputFormat input,
                                       const TranslateOptions &options)
{
    const QString extension = TranslateInputFormats::isSubtitle(input)
                                  ? TranslateInputFormats::toString(input)
                                  : TranslateOutputFormats::toString(options.textOutput);
    // The arg() overload with several strings substitutes in one pass, so a "%2" in the file name
    // stays as it is. completeBaseName() drops only the last suffix: "report.v2.pdf" keeps
    // "report.v2".
    return QStringLiteral("%1 (%2).%3")
        .arg(QFileInfo(sourcePath).completeBaseName(), TranslateLanguages::displayName(options.target), extension);
}

void DocumentTranslator::write(const TranslatableDocument &document, const QStringList &translated,
                               const QString &path, const TranslateOptions &options)
{
    // One result per segment (per cue for subtitles), or the translation lost or invented part of the
    // document: never write a file that silently drops the last paragraphs or cues.
    const bool subtitles = TranslateInputFormats::isSubtitle(document.input);
    const qsizetype expected = subtitles ? document.cues.size() : document.segments.size();
    if (translated.size() != expected) {
        qCWarning(lcLanguage).noquote() << "The translation gave" << translated.size() << "results for" << expected
                                        << "segments of" << path;
        throw ToolError(QStringLiteral("This document couldn't be translated."),
                        QStringLiteral("%1 results for %2 segments").arg(translated.size()).arg(expected));
    }

    if (subtitles) {
        QList<Caption> captions;
        for (qsizetype i = 0; i < document.cues.size(); ++i) {
            const SubtitleCue &cue = document.cues[i];
            // Indexing the translations by cue relies on the count check above. Times come from
            // the source cue, and each caption gets a fresh id.
            captions.append({QUuid::createUuid(), cue.start, cue.end, translated[i]});
        }
        const QString text = document.input == TranslateInputFormat::vtt ? SubtitleWriter::vtt(captions)
                                                                         : SubtitleWriter::srt(captions);
        TextExport::write(text, path, false);
        return;
    }

    const QString text = translated.join(QStringLiteral("\n\n"));
    if (options.textOutput == TranslateOutputFormat::txt) {
        TextExport::write(text, path, false);
        return;
    }
    // Only the Word branch rewraps a file error; from the txt and subtitle branches it reaches the
    // caller as thrown.
    try {
        TextExport::write(text, path, true);
    } catch (const FileSystemError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't write the Word document."), error);
    }
}
