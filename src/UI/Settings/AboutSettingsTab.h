#pragma once

#include <QStringList>
#include <QWidget>

namespace pv {
class Desktop;
class SwapHost;
}

/// The About tab: the About content, or the acknowledgements in its place until their back button is
/// pressed. Each visit to the acknowledgements starts with every licence folded. GUI thread; `desktop` must
/// outlive the tab.
class AboutSettingsTab final : public QWidget {
    Q_OBJECT

public:
    AboutSettingsTab(pv::Desktop &desktop, QStringList licenseFolders, QWidget *parent = nullptr);

    bool showsAcknowledgements() const { return m_showsAcknowledgements; }
    void setShowsAcknowledgements(bool shown);

private:
    pv::Desktop &m_desktop;
    QStringList m_licenseFolders;
    bool m_showsAcknowledgements = false;
    pv::SwapHost *m_content;
};
