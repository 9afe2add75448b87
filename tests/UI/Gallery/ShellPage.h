#pragma once

#include <QWidget>

/// The gallery page of the window shell's views: the home view over the backdrop, the sidebar with files,
/// the search panel and the coming-soon stage.
QWidget *shellPage();
