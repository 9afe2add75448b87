/*
 * Turns the list of disclosures into a read-only page: a fixed statement about local files, then
 * one row for each connection. The rows come straight from the list, in its order, so a change to
 * the disclosures needs no change here. They are built once and do not follow later changes.
 */
#include "UI/Settings/PrivacySettingsTab.h"

#include "UI/Settings/SelectableText.h"
#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/Label.h"

#include <QVBoxLayout>

using pv::TypeToken;

PrivacySettingsTab::PrivacySettingsTab(const QList<NetworkPolicy::Disclosure> &disclosures, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("privacySettings"));
    auto *form = new SettingsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    pv::GroupedCard *local = form->addSection(QStringLiteral("Your files stay on your computer"));
    QVBoxLayout *localRow = form->addRow(local);
    localRow->addWidget(settingsNote(QStringLiteral("Everything Pellovane does happens on this computer. Your files "
                                                    "are never uploaded. There is no tracking and no analytics."),
                                     QStringLiteral("privacySettings.local"), localRow->parentWidget()));

    pv::GroupedCard *connections = form->addSection(QStringLiteral("Pellovane connects to the internet only for"));
    // An empty list leaves the section with its heading and no rows.
    for (const NetworkPolicy::Disclosure &disclosure : disclosures) {
        QVBoxLayout *row = form->addRow(connections);
        row->setSpacing(4);
        QWidget *holder = row->parentWidget();
        // Each row uses the same object names, so a search by name finds one match per disclosure.
        holder->setObjectName(QStringLiteral("privacySettings.disclosure"));
        row->addWidget(settingsText(disclosure.title, TypeToken::bodyEmphasis, QStringLiteral("privacySettings.title"),
                                    holder));
        row->addWidget(settingsNote(disclosure.detail, QStringLiteral("privacySettings.detail"), holder));
        // Joined into one text, so a single selection can copy all the hosts of a connection. A
        // lone host gets no separator.
        auto *hosts = new SelectableText(disclosure.hosts.join(QStringLiteral(" · ")), TypeToken::secondary,
                                         Palette::tertiaryLabel, holder);
        hosts->setObjectName(QStringLiteral("privacySettings.hosts"));
        row->addWidget(hosts);
    }
}
