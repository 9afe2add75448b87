/*
 * Wraps one QSettings store and announces the writes made through this class with `changed`. Use
 * counts are read and written by a short-lived `ToolUsage` on the same store.
 */
#include "App/Settings.h"

#include "App/ToolUsage.h"

Settings::Settings(QObject *parent)
    : QObject(parent), m_store(QStringLiteral("Pellovane"), QStringLiteral("Pellovane"))
{
}

Settings::Settings(const QString &fileName, QObject *parent)
    : QObject(parent), m_store(fileName, QSettings::IniFormat)
{
}

QString Settings::toolUsageCountsKey()
{
    return ToolUsage::countsKey();
}

QVariant Settings::value(const QString &key, const QVariant &fallback) const
{
    return m_store.value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    // The `contains` test lets a first write through even when the value equals what a missing key
    // reads as.
    if (m_store.contains(key) && m_store.value(key) == value)
        return;
    m_store.setValue(key, value);
    Q_EMIT changed(key);
}

QHash<QString, qint64> Settings::toolUsageCounts() const
{
    // ToolUsage only reads through a const store here.
    return ToolUsage(const_cast<QSettings &>(m_store)).counts();
}

void Settings::recordToolUse(const QString &toolId)
{
    ToolUsage(m_store).record(toolId);
    // `ToolUsage` writes straight to the store, past `setValue`, so the signal has to be sent
    // here.
    Q_EMIT changed(toolUsageCountsKey());
}
