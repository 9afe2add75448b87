/*
 * Keeps at most one settings view and remembers its tab in m_tab, which outlives the view.
 */
#include "UI/Settings/SettingsWindow.h"

#include "UI/Settings/SettingsView.h"

SettingsWindow::SettingsWindow(Settings &settings, pv::Desktop &desktop, SettingsEnvironment environment,
                               QObject *parent)
    : QObject(parent), m_settings(settings), m_desktop(desktop), m_environment(std::move(environment))
{
}

SettingsWindow::~SettingsWindow()
{
    // The view is created without a parent, so nothing else deletes it with this object. If it is
    // already gone, the QPointer is null and the delete does nothing.
    delete m_view;
}

void SettingsWindow::show(std::optional<SettingsTab> tab)
{
    if (tab)
        m_tab = *tab;
    if (!m_view) {
        m_view = new SettingsView(m_settings, m_desktop, m_environment, m_tab);
        m_view->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_view, &SettingsView::selectedTabChanged, this, [this](SettingsTab shown) { m_tab = shown; });
    } else {
        m_view->selectTab(m_tab);
    }
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
}

SettingsView *SettingsWindow::view() const
{
    return m_view;
}
