/*
 * Draws a row of titled segments on an inset track, with a plate that fades in behind the chosen
 * one. A click only travels outward: a segment's clicked signal becomes selected(id) and changes
 * nothing here. The look moves when setSelection runs, which stores the id and tells every segment
 * whether it matches. The segment then sets its check state and title colour at once and animates
 * its plate.
 */
#include "UI/Strips/GlassSegmented.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double outerRadius = 12;
// The track's radius of 12 less its 3 px margin gives 9, so the plate's corners run parallel to
// the track's.
constexpr double plateRadius = 9;

} // namespace

// One segment: its title, and the plate behind it while selected (fading with the snappy motion).
class GlassSegmented::Segment final : public QAbstractButton {
public:
    Segment(const pv::Choice &option, QWidget *parent)
        : QAbstractButton(parent), m_id(option.id), m_animator(new pv::Animator(this))
    {
        setObjectName(QStringLiteral("glassSegmented.") + option.id);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(38);
        setAccessibleName(option.title);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        m_title = new pv::Label(option.title, pv::TypeToken::smallStrong, this);
        m_title->setObjectName(QStringLiteral("glassSegmented.title"));
        row->addWidget(m_title);
        setSelected(false);
    }

    const QString &id() const { return m_id; }

    void setSelected(bool selected)
    {
        setChecked(selected);
        m_title->setColor(selected ? pv::Dyn{Palette::selFg, Palette::selFg} : Palette::fg2);
        m_animator->animate(QStringLiteral("plate"), selected ? 1.0 : 0.0, pv::Motion::snappy,
                            [this](const QVariant &value) {
                                // Painting reads this opacity, not the check state, so a segment
                                // that was just deselected still shows its fading plate.
                                m_plate = value.toDouble();
                                update();
                            });
    }

    QSize sizeHint() const override { return {layout()->sizeHint().width(), 38}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // A checkable QAbstractButton would toggle itself on a click. Left empty, this keeps the check
    // state in step with setSelected alone.
    void nextCheckState() override {}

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
            painter.fillPath(pv::shape::rounded(box.adjusted(0, 1, 0, 0), plateRadius), QColor(0, 0, 0, 51));
            painter.fillPath(pv::shape::rounded(box.adjusted(0, 0, 0, -1), plateRadius), pv::color(this, Palette::sel));
            // Back to full opacity, or the focus ring would fade along with a half-shown plate.
            painter.setOpacity(1);
        }
        if (hasFocus()) {
            painter.setPen(QPen(Palette::accent, 2));
            painter.drawPath(pv::shape::rounded(box.adjusted(1, 1, -1, -1), plateRadius));
        }
    }

private:
    QString m_id;
    pv::Animator *m_animator;
    pv::Label *m_title;
    double m_plate = 0;
};

GlassSegmented::GlassSegmented(QList<pv::Choice> options, QString selection, QWidget *parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    setObjectName(QStringLiteral("glassSegmented"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    for (const pv::Choice &option : options) {
        auto *segment = new Segment(option, this);
        m_segments.append(segment);
        row->addWidget(segment);
        // The lambda runs long after the loop, so it holds its own copy of the id.
        const QString id = option.id;
        connect(segment, &QAbstractButton::clicked, this, [this, id] { Q_EMIT selected(id); });
    }
    setSelection(m_selection);
}

void GlassSegmented::setSelection(const QString &id)
{
    m_selection = id;
    // Every segment is told, so the old plate fades out while the new one fades in. An id that no
    // segment has leaves them all unselected.
    for (Segment *segment : m_segments)
        segment->setSelected(segment->id() == id);
}

QAbstractButton *GlassSegmented::segment(const QString &id) const
{
    for (Segment *segment : m_segments) {
        if (segment->id() == id)
            return segment;
    }
    return nullptr;
}

void GlassSegmented::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), outerRadius));
}
