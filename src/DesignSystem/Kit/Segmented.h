#pragma once

#include "DesignSystem/Kit/Choice.h"
#include "DesignSystem/Typography.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace pv {

/// A segmented picker over a few short choices (their stable ids and titles): the segments sit side by side on
/// an inset track, the selected one on a light plate that fades in with the snappy motion. A click on a
/// segment emits `selected(id)`, also for the selected one; the owner writes its model and hands the
/// selection back with `setSelection` (silent; an id matching no segment selects none). Each segment is a
/// checkable button named by its title, reached with Tab. The look comes in two sizes: `formLook` (the
/// grouped-form picker of option panels, segments of equal width filling the row) and `glassLook` (the
/// strip's larger control, as wide as its titles). GUI thread.
///
///     auto *format = new pv::Segmented(pv::choices(...), current, pv::Segmented::formLook(), parent);
///     connect(format, &pv::Segmented::selected, model, [model](const QString &id) { ... });
class Segmented : public QWidget {
    Q_OBJECT

public:
    struct Look {
        /// Segment objects are named "<name>.<id>"; the control itself "<name>".
        QString name;
        int height = 24;
        int inset = 2;
        double trackRadius = 7;
        double plateRadius = 5;
        int padding = 10;
        TypeToken token = TypeToken::body;
        /// Segments share the width equally and the control takes all the width offered.
        bool fillsWidth = true;
    };
    static Look formLook();
    static Look glassLook();

    Segmented(QList<Choice> options, QString selection, Look look = formLook(), QWidget *parent = nullptr);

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

    Look m_look;
    QList<Segment *> m_segments;
    QString m_selection;
};

} // namespace pv
