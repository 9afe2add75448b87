/*
 * Lets tabs work with cards alone, finding the section from the card.
 */
#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/GroupedCard.h"

pv::GroupedCard *SettingsForm::addSection(const QString &title) { return pv::Form::addSection(title)->card(); }

QVBoxLayout *SettingsForm::addRow(pv::GroupedCard *card)
{
    // The card must be a direct child of its section.
    auto *section = qobject_cast<pv::FormSection *>(card->parentWidget());
    Q_ASSERT_X(section, "SettingsForm::addRow", "the card is no section's of a form");
    return section->addRow();
}
