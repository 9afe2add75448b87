/*
 * Turns a pick of another row into a selection change, moving the check before emitting so
 * listeners read the new selection.
 */
#include "UI/Components/OptionRadioList.h"

OptionRadioList::OptionRadioList(const QList<pv::Choice> &choices, QWidget *parent, const QString &name)
    : RadioRowList(choices, parent, name)
{
    connect(this, &RadioRowList::picked, this, [this](const QString &id) {
        if (id == selection())
            return;
        setSelection(id);
        Q_EMIT selectionChanged(id);
    });
}
