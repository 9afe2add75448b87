/*
 * Turns one map value in the settings store into usage counts and a ranking of tools. Reading goes
 * through a strict type check, recording rebuilds the map from that reading plus one, and ranking
 * looks the counts up while sorting the catalogue.
 */
#include "App/ToolUsage.h"

#include "Model/ToolCatalog.h"

#include <QSettings>
#include <QVariantMap>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Judges by the stored type rather than by trying a conversion, so text such as "5" or a
// floating-point 5.0 gives nothing.
std::optional<qint64> integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // A value above the signed 64-bit maximum would not survive the cast, so it counts as no
        // integer.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString ToolUsage::countsKey()
{
    return QStringLiteral("ToolUsageCounts");
}

QHash<QString, qint64> ToolUsage::counts() const
{
    const QVariant stored = m_settings.value(countsKey());
    QHash<QString, qint64> result;
    QVariantMap map;
    if (stored.typeId() == QMetaType::QVariantMap) {
        map = stored.toMap();
    } else if (stored.typeId() == QMetaType::QVariantHash) {
        const QVariantHash hash = stored.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
    } else {
        return result;
    }
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const std::optional<qint64> count = integerValue(it.value());
        // One unusable entry discards the whole reading, so callers get either complete counts or
        // none.
        if (!count)
            return {};
        result.insert(it.key(), *count);
    }
    return result;
}

void ToolUsage::record(const QString &toolId)
{
    const QHash<QString, qint64> current = counts();
    QVariantMap stored;
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        stored.insert(it.key(), it.value());
    stored.insert(toolId, current.value(toolId, 0) + 1);
    m_settings.setValue(countsKey(), stored);
}

QList<Tool> ToolUsage::topTools(int limit) const
{
    const QHash<QString, qint64> used = counts();
    QList<Tool> ranked = ToolCatalog::builtTools();
    // A stable sort keeps catalogue order among equal counts.
    std::stable_sort(ranked.begin(), ranked.end(), [&used](const Tool &a, const Tool &b) {
        return used.value(a.id, 0) > used.value(b.id, 0);
    });
    // A negative length would make `mid` return the whole list, so a negative limit is raised to 0
    // and gives an empty one.
    return ranked.mid(0, std::max(limit, 0));
}
