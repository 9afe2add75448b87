#pragma once

#include "DesignSystem/Typography.h"

#include <QScrollArea>
#include <QString>

class QVBoxLayout;

namespace pv {
class GroupedCard;
class Label;
}

/// The content of a settings tab that is a grouped form: titled sections top to bottom, each a card of rows,
/// in a scroll area that fills the tab. Build it in reading order: the keyboard follows the order the
/// widgets are made in. GUI thread.
class SettingsForm final : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget *parent = nullptr);

    /// Appends a section titled `title` and returns its card.
    pv::GroupedCard *addSection(const QString &title);
    /// Appends a row to `card` and returns its column, for the row's content.
    QVBoxLayout *addRow(pv::GroupedCard *card);

private:
    QVBoxLayout *m_sections;
};

/// A text in `token`, named `objectName`, that screen readers read as it stands.
pv::Label *settingsText(const QString &text, pv::TypeToken token, const QString &objectName, QWidget *parent);
/// A note: the secondary style, wrapping onto as many lines as it needs.
pv::Label *settingsNote(const QString &text, const QString &objectName, QWidget *parent);
/// Changes a text made by `settingsText` or `settingsNote`, what screen readers read included.
void setSettingsText(pv::Label *label, const QString &text);
