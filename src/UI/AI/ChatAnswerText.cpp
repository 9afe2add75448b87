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

const QRegularExpression &emphasisPattern()
{
    // Bold before italic, so "**a**" is not read as two empty italics.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\*(.+?)\*\*|`([^`\n]+)`|\*([^*\s](?:[^*\n]*[^*\s])?)\*)"));
    return pattern;
}

/// The inline emphasis of a stretch without citations.
void appendEmphasis(QList<Run> &runs, const QString &text)
{
    qsizetype at = 0;
    QRegularExpressionMatchIterator matches = emphasisPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > at)
            runs.append({text.mid(at, match.capturedStart() - at)});
        if (match.capturedLength(1) > 0)
            runs.append({match.captured(1), true});
        else if (match.capturedLength(2) > 0)
            runs.append({match.captured(2), false, false, true});
        else
            runs.append({match.captured(3), false, true});
        at = match.capturedEnd();
    }
    if (at < text.size())
        runs.append({text.mid(at)});
}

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
        if (!page) {
            plain += match.captured(0);
            continue;
        }
        appendEmphasis(result, plain + QLatin1Char(' '));
        plain.clear();
        result.append({QStringLiteral("[p. %1]").arg(*page), false, false, false, page});
    }
    appendEmphasis(result, plain + answer.mid(at));
    return result;
}

std::optional<int> citedPage(const QString &url, int pageCount)
{
    const QUrl parsed(url);
    // Compared as written: "Pellovane-Page://2" is not ours.
    if (parsed.scheme() != QLatin1String(pageScheme) || !url.startsWith(QLatin1String(pageScheme)))
        return std::nullopt;
    const QString host = parsed.host();
    for (const QChar c : host)
        if (!c.isDigit())
            return std::nullopt;
    return host.isEmpty() ? std::nullopt : pageNumber(host, pageCount);
}

QFont font(double px, QFont::Weight weight)
{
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
        QTextCharFormat format;
        if (run.bold)
            format.setFontWeight(QFont::DemiBold);
        if (run.italic)
            format.setFontItalic(true);
        if (run.code)
            format.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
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
