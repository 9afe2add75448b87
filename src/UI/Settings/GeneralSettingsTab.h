#pragma once

#include <QWidget>

/// The General tab: where results go. The folder is shown, not chosen: one line, shortened in the middle
/// when it does not fit, read whole by screen readers. GUI thread.
class GeneralSettingsTab final : public QWidget {
    Q_OBJECT

public:
    explicit GeneralSettingsTab(const QString &resultsFolder, QWidget *parent = nullptr);
};
