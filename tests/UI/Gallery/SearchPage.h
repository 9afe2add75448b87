#pragma once

#include <QWidget>

/// The gallery page of the tool search: the panel over the window's backdrop with a query typed once it
/// shows (the best match, the file's other tools and the other files' tools), and with a query nothing matches.
QWidget *searchPage();
