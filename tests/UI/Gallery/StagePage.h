#pragma once

#include <QWidget>

/// The gallery page of the job stage's views: a queue card, a result hero, a dimmed preview with its ring,
/// a compare slider, a file pill, notes and output placeholders.
QWidget *stagePage();
