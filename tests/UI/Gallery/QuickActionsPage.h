#pragma once

#include <QWidget>

/// The gallery page of work done from the file manager and the tray: the HUD's running card with requests
/// waiting, a done card with sizes and a failure line, the failed card; the tray popover idle, offering a
/// choice, working and with files dragged over it; the file-manager tip banner.
QWidget *quickActionsPage();
