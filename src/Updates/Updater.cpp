/*
 * Holds whether an update check can start and tells listeners when that changes.
 */
#include "Updates/Updater.h"

Updater::Updater(QObject *parent) : QObject(parent) {}

void Updater::setCanCheckForUpdates(bool canCheck)
{
    if (canCheck == m_canCheckForUpdates)
        return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

void Updater::checkForUpdates() {}
