#pragma once

#include <QObject>
#include <QPointer>

class Updater;
class UpdateDialog;
class QWidget;
struct UpdateCheckResult;

namespace pv {
class Desktop;
}

/// Shows what the updater announces, one dialog at a time: a newer announcement replaces a dialog still
/// open. The dialogs belong to `window`. GUI thread; `desktop` must outlive it.
class UpdatePrompter final : public QObject {
    Q_OBJECT

public:
    UpdatePrompter(Updater &updater, pv::Desktop &desktop, QWidget *window);
    ~UpdatePrompter() override;

    /// The dialog shown now, or null.
    UpdateDialog *dialog() const;

private:
    void show(const UpdateCheckResult &result);

    pv::Desktop &m_desktop;
    QWidget *m_window;
    QPointer<UpdateDialog> m_dialog;
};
