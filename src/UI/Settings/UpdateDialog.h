#pragma once

#include "App/UpdateFeed.h"

#include <QDialog>

class QPushButton;

namespace pv {
class Desktop;
}

/// Tells the user what an update check found. For a newer version: "Pellovane <version> is available", its
/// notes as plain text, "Download…" (opens the version's page in the browser; nothing is downloaded here)
/// and "Later". Otherwise the check's sentence and "OK". Non-modal; Escape closes it. GUI thread; `desktop`
/// must outlive it.
class UpdateDialog final : public QDialog {
    Q_OBJECT

public:
    UpdateDialog(const UpdateCheckResult &result, pv::Desktop &desktop, QWidget *parent = nullptr);

    const UpdateCheckResult &result() const { return m_result; }

private:
    UpdateCheckResult m_result;
};
