#pragma once

#include <QWidget>

/// The top bar in the moments a person meets it (home, a batch to sort, a finished run, a local-model tool, a
/// single PDF), stacked on the window's backdrop. The widget owns everything the bars use.
QWidget *topBarSamples(QWidget *parent);
