#pragma once

#include <QObject>

/// The software-update driver. Nothing checks for updates yet, so it reports that it cannot. GUI thread.
class Updater final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates CONSTANT)

public:
    explicit Updater(QObject *parent = nullptr);

    bool canCheckForUpdates() const { return false; }
};
