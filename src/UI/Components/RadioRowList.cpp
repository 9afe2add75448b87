/*
 * Builds one checkable button per choice and draws the selection from a single stored id. A click
 * changes nothing here by itself: it is reported through picked, and the look follows once
 * setSelection stores the id and calls refresh. isChecked decides for both the check and the row's
 * fill, combining the stored id with whether the row is enabled. m_rows and m_choices run in
 * parallel, so an index into one is valid for the other.
 */
#include "UI/Components/RadioRowList.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString checkSymbol(bool selected)
{
    return selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}

pv::Dyn checkColor(bool selected)
{
    return selected ? pv::Dyn{Palette::accent, Palette::accent} : Palette::tertiaryLabel;
}

} // namespace

RadioRowList::RadioRowList(const QList<pv::Choice> &choices, QWidget *parent, const QString &name)
    : QWidget(parent), m_name(name), m_choices(choices)
{
    setObjectName(name);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const pv::Choice &choice : m_choices) {
        auto *row = new pv::Button(this);
        row->setObjectName(QStringLiteral("%1.%2").arg(name, choice.id));
        row->setText(choice.title);
        row->setAccessibleName(choice.title);
        row->setAccessibleDescription(choice.subtitle);
        row->setCheckable(true);
        row->setExclusiveChoice(true);
        row->setFocusPolicy(Qt::TabFocus);
        row->setRadius(6);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

        auto *content = new QHBoxLayout(row);
        content->setContentsMargins(12, 8, 12, 8);
        content->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new pv::Label(choice.title, pv::TypeToken::bodyEmphasis, row));
        auto *subtitle = new pv::Label(choice.subtitle, pv::TypeToken::secondary, row);
        subtitle->setMaxLines(0);
        texts->addWidget(subtitle);
        content->addLayout(texts, 1);
        content->addSpacing(12);
        auto *check = new pv::SymbolView(checkSymbol(false), 16, checkColor(false), row);
        check->setObjectName(QStringLiteral("%1.%2.check").arg(name, choice.id));
        content->addWidget(check, 0, Qt::AlignVCenter);

        // Copied because the click handler outlives the loop's reference to the choice.
        const QString id = choice.id;
        // Taken before the row is appended, so it is the position this row is about to get.
        const qsizetype index = m_rows.size();
        // The fill is worked out when the button asks for it, which is why refresh must call
        // refreshBackground after a change of selection.
        row->setBackground([this, index](const pv::Button &) -> std::optional<pv::Dyn> {
            if (isChecked(index))
                return Palette::accentSubtle;
            return std::nullopt;
        });
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            // The check follows the selection, not the click, until the owner hands it back.
            refresh();
            Q_EMIT picked(id);
        });
        rows->addWidget(row);
        m_rows.append(Row{row, check, subtitle});
    }
}

pv::Button *RadioRowList::row(const QString &id) const
{
    // Found by object name, so renaming a row's button would make it unreachable here.
    return findChild<pv::Button *>(QStringLiteral("%1.%2").arg(m_name, id), Qt::FindDirectChildrenOnly);
}

void RadioRowList::setSelection(const QString &id)
{
    if (id == m_selection)
        return;
    // An id that matches no choice is stored all the same and leaves every row unchecked.
    m_selection = id;
    refresh();
}

bool RadioRowList::isChecked(qsizetype index) const
{
    // The bounds test covers a background asked for during construction, before its row has been
    // appended; it must stay ahead of the two lookups.
    return index < m_rows.size() && m_rows[index].enabled && m_choices[index].id == m_selection;
}

void RadioRowList::setRowEnabled(const QString &id, bool enabled, const std::optional<QString> &reason)
{
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        if (m_choices[index].id != id)
            continue;
        Row &row = m_rows[index];
        // The reason counts only for a withheld row; when none is given, or the row is offered
        // again, the choice's own subtitle is used.
        const QString subtitle = enabled ? m_choices[index].subtitle : reason.value_or(m_choices[index].subtitle);
        row.subtitle->setText(subtitle);
        row.button->setAccessibleDescription(subtitle);
        // Tested after the texts are set, so a row already withheld can still be given a new
        // reason.
        if (row.enabled == enabled)
            return;
        row.enabled = enabled;
        row.button->setEnabled(enabled);
        row.button->setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
        if (enabled) {
            // Qt deletes the installed effect when it is replaced, so the fade needs no cleanup of
            // its own.
            row.button->setGraphicsEffect(nullptr);
        } else {
            auto *fade = new QGraphicsOpacityEffect(row.button);
            fade->setOpacity(0.5);
            row.button->setGraphicsEffect(fade);
        }
        // The selection is not touched by withholding: if this row's id is still selected, its
        // check goes away now and returns when the row is offered again.
        refresh();
        return;
    }
}

void RadioRowList::refresh()
{
    for (int index = 0; index < m_rows.size(); ++index) {
        const bool selected = isChecked(index);
        // setChecked does not emit clicked, so moving the check never leads to another picked.
        m_rows[index].button->setChecked(selected);
        m_rows[index].check->setName(checkSymbol(selected));
        m_rows[index].check->setColor(checkColor(selected));
        m_rows[index].button->refreshBackground();
    }
}
