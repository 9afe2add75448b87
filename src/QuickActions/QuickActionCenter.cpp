/*
 * Passes the parent to QObject; the success hook starts empty.
 */
#include "QuickActions/QuickActionCenter.h"

QuickActionCenter::QuickActionCenter(QObject *parent) : QObject(parent) {}
