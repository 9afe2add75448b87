#pragma once

#include "DesignSystem/Kit/Choice.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

/// A glass segmented control over a few short choices (their stable ids and titles): the selected segment sits
/// on a light plate. A click emits `selected(id)`; the owner writes its model and hands the selection back
/// with `setSelection` (an id matching no option selects none). GUI thread.
class GlassSegmented final : public QWidget {
    Q_OBJECT

public:
    GlassSegmented(QList<pv::Choice> options, QString selection, QWidget *parent = nullptr);

    const QString &selection() const { return m_selection; }
    /// Silent: emits nothing.
    void setSelection(const QString &id);
    /// The segment of `id`, or null.
    QAbstractButton *segment(const QString &id) const;

Q_SIGNALS:
    void selected(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Segment;

    QList<Segment *> m_segments;
    QString m_selection;
};
