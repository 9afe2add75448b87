/*
 * Turns an answer's text into styled runs, writes those runs into a text document, and reads the
 * page back out of a clicked link. Citations are cut out first and the text between them is then
 * searched for emphasis. Both the parser and the link readers hold pages to the document's range,
 * so a link made here leads back to the page it was made from.
 */
#include "UI/AI/ChatAnswerText.h"

#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace ChatAnswerText {

namespace {

const QRegularExpression &citationPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[p\.?\s*(\d+)\])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// One group per look: 1 is bold, 2 is code, 3 is italic. Italic text may not begin or end with a
// space, so "2 * 3 * 4" stays plain.
const QRegularExpression &emphasisPattern()
{
    // Bold before italic, so "**a**" is not read as two empty italics.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\*(.+?)\*\*|`([^`\n]+)`|\*([^*\s](?:[^*\n]*[^*\s])?)\*)"));
    return pattern;
}

Run styled(const QString &text, bool bold = false, bool italic = false, bool code = false)
{
    Run run;
    run.text = text;
    run.bold = bold;
    run.italic = italic;
    run.code = code;
    return run;
}

/// The inline emphasis of a stretch without citations.
void appendEmphasis(QList<Run> &runs, const QString &text)
{
    // `at` is the end of the last match, so the text before each match goes out plain: "a **b** c"
    // gives "a ", a bold "b" and " c".
    qsizetype at = 0;
    QRegularExpressionMatchIterator matches = emphasisPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > at)
            runs.append(styled(text.mid(at, match.capturedStart() - at)));
        // Each group needs at least one character to match, so a length above zero tells which
        // alternative was found. The captured text is taken as it is, without looking for emphasis
        // inside it.
        if (match.capturedLength(1) > 0)
            runs.append(styled(match.captured(1), true));
        else if (match.capturedLength(2) > 0)
            runs.append(styled(match.captured(2), false, false, true));
        else
            runs.append(styled(match.captured(3), false, true));
        at = match.capturedEnd();
    }
    if (at < text.size())
        runs.append(styled(text.mid(at)));
}

// Parses in 64 bits and checks the range before narrowing to int. Digits too long for 64 bits fail
// the parse, and a `pageCount` of 0 refuses every page.
std::optional<int> pageNumber(const QString &digits, int pageCount)
{
    bool ok = false;
    const qlonglong page = digits.toLongLong(&ok);
    if (!ok || page < 1 || page > pageCount)
        return std::nullopt;
    return int(page);
}

} // namespace

QList<Run> runs(const QString &answer, int pageCount)
{
    QList<Run> result;
    QString plain; // text waiting for its emphasis to be read
    qsizetype at = 0;
    QRegularExpressionMatchIterator matches = citationPattern().globalMatch(answer);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        plain += answer.mid(at, match.capturedStart() - at);
        at = match.capturedEnd();
        const std::optional<int> page = pageNumber(match.captured(1), pageCount);
        // A refused citation goes back into the waiting text, so emphasis around it is still
        // found. With 5 pages, "See [p. 9] and [P2]" gives one plain run that keeps "[p. 9]", then
        // the link "[p. 2]".
        if (!page) {
            plain += match.captured(0);
            continue;
        }
        appendEmphasis(result, plain + QLatin1Char(' '));
        plain.clear();
        Run citation = styled(QStringLiteral("[p. %1]").arg(*page));
        citation.page = page;
        result.append(citation);
    }
    appendEmphasis(result, plain + answer.mid(at));
    return result;
}

std::optional<int> citedPage(const QString &url, int pageCount)
{
    // Read as written (the scheme's case included), not through QUrl, which would take "2" for an address.
    const QString prefix = QLatin1String(pageScheme) + QStringLiteral("://");
    if (!url.startsWith(prefix))
        return std::nullopt;
    const QString host = url.mid(prefix.size());
    if (host.isEmpty())
        return std::nullopt;
    // Only plain digits pass, because the number parser alone would also take a sign or
    // surrounding spaces. A trailing slash or path is refused too.
    for (const QChar c : host)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return pageNumber(host, pageCount);
}

std::optional<int> citedPage(const QUrl &url, int pageCount)
{
    if (url.scheme() != QLatin1String(pageScheme))
        return std::nullopt;
    // QUrl reads a host of digits as an IPv4 address ("2" becomes "0.0.0.2"): the number is its value.
    const QStringList parts = url.host().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return citedPage(url.toString(), pageCount);
    qint64 value = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const int byte = part.toInt(&ok);
        if (!ok || byte < 0 || byte > 255)
            return std::nullopt;
        value = value * 256 + byte;
    }
    return value >= 1 && value <= pageCount ? std::optional<int>(int(value)) : std::nullopt;
}

QFont font(double px, QFont::Weight weight)
{
    // Without a screen, 96 dpi is assumed; there 11.5 px becomes 11.5 * 72 / 96 = 8.625 points.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont result(pv::appFamily());
    // Points, because pixel sizes are whole numbers and the chat's citations are 11.5.
    result.setPointSizeF(px * 72.0 / dpi);
    result.setWeight(weight);
    return result;
}

void build(QTextDocument &document, const QList<Run> &runs, bool dark)
{
    document.clear();
    QTextCursor cursor(&document);
    for (const Run &run : runs) {
        // A fresh format for each run keeps one run's look from leaking into the next.
        QTextCharFormat format;
        if (run.bold)
            format.setFontWeight(QFont::DemiBold);
        if (run.italic)
            format.setFontItalic(true);
        if (run.code)
            format.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
        // The address written here is the form `citedPage` reads, so the two must change together.
        if (run.page) {
            format.setAnchor(true);
            format.setAnchorHref(QStringLiteral("%1://%2").arg(QLatin1String(pageScheme)).arg(*run.page));
            format.setForeground(dark ? Palette::ember.dark : Palette::ember.light);
            format.setBackground(dark ? Palette::emberSoft.dark : Palette::emberSoft.light);
            format.setFontWeight(QFont::DemiBold);
            format.setFontPointSize(font(11.5, QFont::DemiBold).pointSizeF());
        }
        cursor.insertText(run.text, format);
    }
}

} // namespace ChatAnswerText
