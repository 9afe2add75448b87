#include "UI/AI/PageTextLocator.h"

namespace PageTextLocator {

namespace {

bool isWhitespace(QChar unit)
{
    const char16_t u = unit.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x00A0;
}

/// A text in composed form with, for each of its units, the first and the last unit of the input it came
/// from, so a match found in composed text maps back to the input it covers.
struct Composed {
    QString text;
    QList<qsizetype> first;
    QList<qsizetype> last;
};

/// Composes `text` one cluster at a time (a base unit and the marks after it), keeping the map.
Composed compose(const QString &text)
{
    Composed composed;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start + 1;
        while (end < text.size()
               && (text.at(end).isLowSurrogate() || text.at(end).combiningClass() != 0 || text.at(end).isMark()))
            ++end;
        const QString cluster = text.mid(start, end - start).normalized(QString::NormalizationForm_C);
        for (qsizetype i = 0; i < cluster.size(); ++i) {
            composed.first.append(start);
            composed.last.append(end - 1);
        }
        composed.text += cluster;
        start = end;
    }
    return composed;
}

} // namespace

std::pair<QString, QList<qsizetype>> normalize(const QString &text)
{
    QString normalized;
    QList<qsizetype> map;
    normalized.reserve(text.size());
    map.reserve(text.size());
    qsizetype pendingRunEnd = -1; // the last unit of a whitespace run seen after text, not yet written
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isWhitespace(text.at(i))) {
            if (!normalized.isEmpty())
                pendingRunEnd = i;
            continue;
        }
        if (pendingRunEnd >= 0) {
            normalized.append(QLatin1Char(' '));
            map.append(pendingRunEnd);
            pendingRunEnd = -1;
        }
        normalized.append(text.at(i));
        map.append(i);
    }
    return {normalized, map};
}

QList<Range> ranges(const QString &passage, const QString &pageText)
{
    const auto [pageNormal, pageMap] = normalize(pageText);
    const Composed page = compose(pageNormal);
    const QString wanted = compose(normalize(passage).first).text;
    QList<Range> found;
    if (wanted.isEmpty() || page.text.isEmpty())
        return found;
    qsizetype from = 0;
    while (from < page.text.size()) {
        const qsizetype at = page.text.indexOf(wanted, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype begin = pageMap.at(page.first.at(at));
        const qsizetype end = pageMap.at(page.last.at(at + wanted.size() - 1));
        found.append({begin, end - begin + 1});
        from = at + wanted.size();
    }
    return found;
}

} // namespace PageTextLocator
