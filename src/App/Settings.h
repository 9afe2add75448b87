#pragma once

#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

/// The application's settings store: QSettings("Pellovane", "Pellovane") unless a test hands in a file of its
/// own. Every write made through it is announced by `changed(key)`, so the models that show a stored value
/// follow it. GUI thread; the store is written synchronously and flushed by QSettings on its own schedule.
class Settings final : public QObject {
    Q_OBJECT

public:
    /// The user's store.
    explicit Settings(QObject *parent = nullptr);
    /// A store in the INI file `fileName` (tests, benchmarks).
    explicit Settings(const QString &fileName, QObject *parent = nullptr);

    static QString recentFilesKey() { return QStringLiteral("RecentFiles"); }
    static QString toolUsageCountsKey();
    static QString fileManagerTipShownKey() { return QStringLiteral("FinderTipShown"); }

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    /// Stores `value` and emits `changed(key)` when it differs from what was stored.
    void setValue(const QString &key, const QVariant &value);

    /// The per-tool use counts ("ToolUsageCounts"); empty when missing or unreadable.
    QHash<QString, qint64> toolUsageCounts() const;
    /// Counts one more use of `toolId` and emits `changed` for the counts.
    void recordToolUse(const QString &toolId);

    /// The underlying store, for services that keep their own keys in it.
    QSettings &store() { return m_store; }

Q_SIGNALS:
    void changed(const QString &key);

private:
    QSettings m_store;
};
