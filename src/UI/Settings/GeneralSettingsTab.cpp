/*
 * Lays out a single "Output" section with the results folder and a note below it. The path is
 * taken once, at construction, and the tab keeps no reference to it, so a different folder needs a
 * new tab.
 */
#include "UI/Settings/GeneralSettingsTab.h"

#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using pv::TypeToken;

GeneralSettingsTab::GeneralSettingsTab(const QString &resultsFolder, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("generalSettings"));
    auto *form = new SettingsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    pv::GroupedCard *output = form->addSection(QStringLiteral("Output"));
    QVBoxLayout *folderRow = form->addRow(output);
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    folderRow->addLayout(line);
    // The widget that holds the row's layout, used as the parent of both labels.
    QWidget *row = folderRow->parentWidget();
    line->addWidget(settingsText(QStringLiteral("Save results to"), TypeToken::body,
                                 QStringLiteral("generalSettings.saveTo"), row));
    auto *folder = settingsText(resultsFolder, TypeToken::body, QStringLiteral("generalSettings.folder"), row);
    // Cutting the middle keeps both the start of the path and the last folder's name in view.
    folder->setElide(Qt::ElideMiddle);
    folder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // However long the path, the row keeps the window's width: the label takes what is left and shortens.
    folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch gives the path all the width the caption leaves; right alignment then puts a
    // short path at the row's far edge.
    line->addWidget(folder, 1);

    QVBoxLayout *noteRow = form->addRow(output);
    noteRow->addWidget(settingsNote(QStringLiteral("Originals are never changed. Results go here in a dated folder."),
                                    QStringLiteral("generalSettings.note"), noteRow->parentWidget()));
}
