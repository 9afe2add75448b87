#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace pv {

/// Shows one child picked by a key: an equal key keeps the child (and its state); a new key builds the new
/// child first, then hides the old one and deletes it later, since its own slot may be on the stack.
/// GUI thread; owns its child.
class SwapHost final : public QWidget {
    Q_OBJECT

public:
    explicit SwapHost(QWidget *parent = nullptr);

    using QWidget::show;
    /// Shows the child for `key`, building it with `factory` only when the key changed.
    void show(const QString &key, const Factory &factory);

    QWidget *current() const { return m_current; }
    const QString &key() const { return m_key; }

private:
    QString m_key;
    QPointer<QWidget> m_current;
};

} // namespace pv
