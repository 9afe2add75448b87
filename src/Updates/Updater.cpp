#include "Updates/Updater.h"

Updater::Updater(QObject *parent) : QObject(parent) {}
