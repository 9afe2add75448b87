/*
 * Converts window frames to and from text and replaces the saved ones that no longer fit the given
 * screen area. `clampSavedFrames` collects the frame entries, `clampedFrames` works out
 * replacements without touching the store, and only those are written back. Numbers are found by
 * position, so writer and readers must keep the same order.
 */
#include "App/WindowFrameSanitizer.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace WindowFrameSanitizer {
namespace {

/// The whole number nearest `value`, halves away from zero, as plain decimal text.
QString whole(double value)
{
    return QString::number(static_cast<qint64>(std::round(value)));
}

/// The numbers among the space-separated pieces of `value`; a piece counts only when it is a number whole.
QList<double> numbers(const QString &value)
{
    QList<double> parsed;
    // Pieces that are not numbers are skipped rather than failing the value, so the numbers after
    // them move up a place.
    for (const QString &piece : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (ok && piece.trimmed() == piece)
            parsed.append(number);
    }
    return parsed;
}

bool fits(const QRectF &frame, const QRectF &visible)
{
    // Size is compared strictly while position has one pixel of slack: on a 1920 by 1080 area at
    // 0,0 a 1900 by 1000 frame at -1,0 fits, but one 1920 wide does not.
    return frame.width() < visible.width() && frame.height() < visible.height()
        && frame.left() >= visible.left() - 1 && frame.top() >= visible.top() - 1
        && frame.left() + frame.width() <= visible.left() + visible.width() + 1
        && frame.top() + frame.height() <= visible.top() + visible.height() + 1;
}

} // namespace

bool isFrameKey(const QString &key)
{
    return key.startsWith(QLatin1String("window/")) && key.endsWith(QLatin1String("Frame"));
}

QString encode(const QRect &frame, const QRect &screen)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screen.x())
        .arg(screen.y())
        .arg(screen.width())
        .arg(screen.height());
}

std::optional<QRect> decode(const QString &value)
{
    const QList<double> parsed = numbers(value);
    if (parsed.size() < 4)
        return std::nullopt;
    return QRectF(parsed[0], parsed[1], parsed[2], parsed[3]).toRect();
}

QHash<QString, QString> clampedFrames(const QVariantMap &entries, const QRectF &visible)
{
    QHash<QString, QString> rewritten;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        if (!isFrameKey(entry.key()) || entry.value().typeId() != QMetaType::QString)
            continue;
        const QList<double> parsed = numbers(entry.value().toString());
        if (parsed.size() < 4 || fits(QRectF(parsed[0], parsed[1], parsed[2], parsed[3]), visible))
            continue;
        // On a 1920 by 1080 area at 0,0 this gives 1240 by 780 at 340,150. On 1024 by 768 it fills
        // the area, and since the size test is strict, that frame is rewritten to the same values
        // at the next run.
        const double w = std::min(visible.width(), double(defaultSize.width()));
        const double h = std::min(visible.height(), double(defaultSize.height()));
        const double x = visible.left() + (visible.width() - w) * 0.5;
        const double y = visible.top() + (visible.height() - h) * 0.5;
        QStringList pieces{whole(x), whole(y), whole(w), whole(h)};
        // With four to seven numbers there is no complete saved screen, so only the new frame is
        // written.
        if (parsed.size() >= 8)
            pieces << whole(visible.left()) << whole(visible.top()) << whole(visible.width()) << whole(visible.height());
        rewritten.insert(entry.key(), pieces.join(QLatin1Char(' ')));
    }
    return rewritten;
}

void clampSavedFrames(QSettings &settings, const std::optional<QRect> &visible)
{
    if (!visible)
        return;
    QVariantMap entries;
    for (const QString &key : settings.allKeys()) {
        // Filtering here avoids reading the values of unrelated settings.
        if (isFrameKey(key))
            entries.insert(key, settings.value(key));
    }
    const QHash<QString, QString> rewritten = clampedFrames(entries, QRectF(*visible));
    for (auto entry = rewritten.cbegin(); entry != rewritten.cend(); ++entry)
        settings.setValue(entry.key(), entry.value());
}

} // namespace WindowFrameSanitizer
