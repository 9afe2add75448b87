#pragma once

#include "DesignSystem/Kit/Form.h"

#include <QString>

class QVBoxLayout;

namespace pv {
class GroupedCard;
class Label;
}

/// The content of a settings tab that is a grouped form: the kit's form, whose sections the tabs fill card by
/// card. Build it in reading order: the keyboard follows the order the widgets are made in. GUI thread.
class SettingsForm final : public pv::Form {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget *parent = nullptr) : pv::Form(parent) {}

    /// Appends a section titled `title` and returns its card.
    pv::GroupedCard *addSection(const QString &title);
    /// Appends a row to `card` (a card of this form) and returns its column, for the row's content.
    QVBoxLayout *addRow(pv::GroupedCard *card);
};

/// A text in `token`, named `objectName`, that screen readers read as it stands.
inline pv::Label *settingsText(const QString &text, pv::TypeToken token, const QString &objectName, QWidget *parent)
{
    return pv::formText(text, token, objectName, parent);
}
/// A note: the secondary style, wrapping onto as many lines as it needs.
inline pv::Label *settingsNote(const QString &text, const QString &objectName, QWidget *parent)
{
    return pv::formNote(text, objectName, parent);
}
/// Changes a text made by `settingsText` or `settingsNote`, what screen readers read included.
inline void setSettingsText(pv::Label *label, const QString &text) { pv::setFormText(label, text); }
