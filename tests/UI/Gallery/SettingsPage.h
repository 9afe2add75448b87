#pragma once

#include <QWidget>

/// The gallery page of the settings: every tab, the acknowledgements with a licence unfolded and the
/// update dialog.
QWidget *settingsPage();
