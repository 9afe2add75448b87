/*
 * Builds a row of checkable segments on an inset track, one for each choice, and keeps their look
 * in step with one selected id. A click only emits selected with the segment's id; the selection
 * stays as it was until setSelection is called and hands each segment its state. The segment then
 * recolours its title and animates the strength of its plate, which its paintEvent reads as an
 * opacity.
 */
#include "DesignSystem/Kit/Segmented.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace pv {

// One segment: its title, and the plate behind it while selected.
class Segmented::Segment final : public Button {
public:
    Segment(const Choice &option, const Look &look, QWidget *parent)
        : Button(parent), m_id(option.id), m_look(look), m_animator(new Animator(this))
    {
        setObjectName(look.name + QLatin1Char('.') + option.id);
        setCheckable(true);
        setExclusiveChoice(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(look.height);
        setText(option.title);
        setAccessibleName(option.title);
        if (!option.subtitle.isEmpty())
            setToolTip(option.subtitle);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(look.padding, 0, look.padding, 0);
        m_title = new Label(option.title, look.token, this);
        m_title->setObjectName(look.name + QStringLiteral(".title"));
        m_title->setAlignment(Qt::AlignCenter);
        row->addWidget(m_title);
        setSelected(false);
    }

    const QString &id() const { return m_id; }

    void setSelected(bool selected)
    {
        setChecked(selected);
        m_title->setColor(selected ? Dyn{Palette::selFg, Palette::selFg} : Palette::fg2);
        // Each animation step stores the plate's strength and asks for a repaint, so the plate
        // fades while the checked state and the title's colour change at once.
        m_animator->animate(QStringLiteral("plate"), selected ? 1.0 : 0.0, Motion::snappy, [this](const QVariant &v) {
            m_plate = v.toDouble();
            update();
        });
    }

    QSize sizeHint() const override { return {layout()->sizeHint().width(), m_look.height}; }
    // Keeps a layout from squeezing a segment below the width of its title and padding.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // QAbstractButton would flip the checked state of a checkable button on a click; left empty,
    // this leaves the state to setSelected, so clicking the selected segment does not uncheck it.
    void nextCheckState() override {}
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent *) override
    {
        if (m_plate <= 0 && !hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (m_plate > 0) {
            painter.setOpacity(m_plate);
            // The plate's small shadow, 1 px down, drawn inside the segment.
            painter.fillPath(shape::rounded(box.adjusted(0, 1, 0, 0), m_look.plateRadius), QColor(0, 0, 0, 51));
            painter.fillPath(shape::rounded(box.adjusted(0, 0, 0, -1), m_look.plateRadius), color(this, Palette::sel));
            // Back to full strength, or the focus ring would fade along with the plate.
            painter.setOpacity(1);
        }
        if (hasFocus()) {
            // The 2 px pen straddles its path, so the inset of 1 below keeps the whole ring inside
            // the segment.
            painter.setPen(QPen(Palette::accent, 2));
            painter.drawPath(shape::rounded(box.adjusted(1, 1, -1, -1), m_look.plateRadius));
        }
    }

private:
    QString m_id;
    Look m_look;
    Animator *m_animator;
    Label *m_title;
    double m_plate = 0;
};

Segmented::Look Segmented::formLook()
{
    // The plate's radius is the track's less the inset, 7 - 2 = 5, which keeps the two curves
    // concentric. With the inset above and below the segments, the control comes to 24 + 2 * 2 =
    // 28 high.
    return Look{QStringLiteral("segmented"), 24, 2, 7, 5, 10, TypeToken::body, true};
}

Segmented::Look Segmented::glassLook()
{
    return Look{QStringLiteral("glassSegmented"), 38, 3, 12, 9, 12, TypeToken::smallStrong, false};
}

Segmented::Segmented(QList<Choice> options, QString selection, Look look, QWidget *parent)
    : QWidget(parent), m_look(std::move(look)), m_selection(std::move(selection))
{
    setObjectName(m_look.name);
    setSizePolicy(m_look.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(m_look.inset, m_look.inset, m_look.inset, m_look.inset);
    row->setSpacing(0);
    for (const Choice &option : options) {
        auto *segment = new Segment(option, m_look, this);
        m_segments.append(segment);
        row->addWidget(segment, m_look.fillsWidth ? 1 : 0);
        // Copied for the lambda, which outlives the options list.
        const QString id = option.id;
        connect(segment, &QAbstractButton::clicked, this, [this, id] { Q_EMIT selected(id); });
    }
    setSelection(m_selection);
}

void Segmented::setSelection(const QString &id)
{
    m_selection = id;
    // An id that appears twice selects both segments, whereas segment() returns the first of them.
    for (Segment *segment : m_segments)
        segment->setSelected(segment->id() == id);
}

QAbstractButton *Segmented::segment(const QString &id) const
{
    for (Segment *segment : m_segments) {
        if (segment->id() == id)
            return segment;
    }
    return nullptr;
}

void Segmented::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintInset(painter, this, shape::rounded(QRectF(rect()), m_look.trackRadius));
}

} // namespace pv
