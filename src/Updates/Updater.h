#pragma once

#include <QObject>

/// The software-update driver. No update backend exists yet, so nothing reports that a check can start and
/// the "Check for Updates…" command stays disabled; a backend reports through `setCanCheckForUpdates`.
/// GUI thread.
class Updater final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    explicit Updater(QObject *parent = nullptr);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    /// What the update backend last reported; notifies only on a change.
    void setCanCheckForUpdates(bool canCheck);
    /// Asks the update backend to check now; without one there is nothing to ask.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    bool m_canCheckForUpdates = false;
};
