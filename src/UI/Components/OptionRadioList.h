#pragma once

#include "UI/Components/RadioRowList.h"

/// The cases of an option enumeration as radio rows (`RadioRowList`), marked by their stable ids; rows are
/// named "optionRadioList.<id>". A click anywhere in another row moves the check and emits
/// `selectionChanged(id)`; a click on the selected row emits nothing; `setSelection` (the owner's model
/// changed) moves the check silently. GUI thread.
class OptionRadioList final : public RadioRowList {
    Q_OBJECT

public:
    explicit OptionRadioList(const QList<pv::Choice> &choices, QWidget *parent = nullptr,
                             const QString &name = QStringLiteral("optionRadioList"));

    using RadioRowList::setRowEnabled;

Q_SIGNALS:
    void selectionChanged(const QString &id);
};
