#include "UI/Settings/AboutSettingsTab.h"

#include "UI/Settings/AboutView.h"
#include "UI/Settings/AcknowledgementsView.h"

#include "App/Acknowledgements.h"
#include "App/AppVersion.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QVBoxLayout>

AboutSettingsTab::AboutSettingsTab(pv::Desktop &desktop, QStringList licenseFolders, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_licenseFolders(std::move(licenseFolders)), m_content(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("aboutSettings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    m_showsAcknowledgements = true; // so that the first call builds the About content
    setShowsAcknowledgements(false);
}

void AboutSettingsTab::setShowsAcknowledgements(bool shown)
{
    if (shown == m_showsAcknowledgements)
        return;
    m_showsAcknowledgements = shown;
    if (shown) {
        m_content->show(QStringLiteral("acknowledgements"), [this](QWidget *parent) -> QWidget * {
            return new AcknowledgementsView(Acknowledgements::all(), m_licenseFolders, m_desktop,
                                            [this] { setShowsAcknowledgements(false); }, parent);
        });
    } else {
        m_content->show(QStringLiteral("about"), [this](QWidget *parent) -> QWidget * {
            return new AboutView(QStringLiteral("Version ") + appVersion(), [this] { setShowsAcknowledgements(true); },
                                 parent);
        });
    }
    // Shown now rather than in a later turn, and the keyboard stays in the tab, on the first control of what
    // it shows now: the control that had it is going away.
    QWidget *content = m_content->current();
    content->show();
    if (isVisible()) {
        for (QWidget *next = content->nextInFocusChain(); next != content; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(content) && content->isAncestorOf(next)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}
