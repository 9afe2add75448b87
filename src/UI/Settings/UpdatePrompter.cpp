/*
 * Turns each updater announcement into a fresh UpdateDialog, tracked by a QPointer.
 */
#include "UI/Settings/UpdatePrompter.h"

#include "UI/Settings/UpdateDialog.h"

#include "App/Updater.h"

UpdatePrompter::UpdatePrompter(Updater &updater, pv::Desktop &desktop, QWidget *window)
    : QObject(window), m_desktop(desktop), m_window(window)
{
    connect(&updater, &Updater::announced, this, &UpdatePrompter::show);
}

UpdatePrompter::~UpdatePrompter()
{
    // The window, as the dialog's parent, may have deleted it already; the QPointer is then null
    // and this does nothing.
    delete m_dialog;
}

void UpdatePrompter::show(const UpdateCheckResult &result)
{
    delete m_dialog;
    m_dialog = new UpdateDialog(result, m_desktop, m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

UpdateDialog *UpdatePrompter::dialog() const
{
    return m_dialog;
}
