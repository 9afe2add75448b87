/*
 * Turns an estimate, an optional limit and the original size into a figure, a reference text, a
 * bar and a warning line. The static functions derive each text and share from a `Values` alone;
 * `refresh` writes them into the labels, lets `arrange` choose the reference's place and hands the
 * new share to the animator. The animator's callback stores the shown share and repaints the bar,
 * which reads it back through the gauge. A resize or a layout request leads only to `arrange`, so
 * texts and animation stay as they are.
 */
#include "UI/Strips/SizeGauge.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"
#include "Util/Format.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used by both the headline's layout and `headlineWidth`; the two must agree, or `arrange` would
// misjudge whether the texts fit.
constexpr int headlineSpacing = 6;

} // namespace

bool SizeGauge::isOver(const Values &values)
{
    // Both optionals are tested before they are read, and the comparison is strict: an estimate
    // equal to the limit is not over.
    return values.estimate && values.limit && *values.estimate > *values.limit;
}

double SizeGauge::scale(const Values &values)
{
    // With a limit of 91 bytes the full bar stands for about 100, so an estimate of 91 ends at the
    // tick and the rest shows the excess.
    if (values.limit)
        return double(*values.limit) / limitShare;
    // An original of 0 counts as 1, which keeps the divisor in `fillShare` above zero.
    return double(std::max<qint64>(values.original, 1));
}

double SizeGauge::fillShare(const Values &values)
{
    const double value = values.estimate ? double(*values.estimate) : 0.0;
    // A limit of 0 makes the scale 0; the bar then counts as full instead of dividing by it.
    const double share = scale(values) > 0 ? value / scale(values) : 1.0;
    // An estimate beyond the scale stops at the bar's end: 150 against a limit of 91 gives 1.5,
    // which becomes 1.
    return std::clamp(share, 0.0, 1.0);
}

QString SizeGauge::sizeText(const Values &values)
{
    return values.estimate ? QStringLiteral("~") + Format::bytes(*values.estimate) : tr("Estimating…");
}

QString SizeGauge::referenceText(const Values &values)
{
    if (!values.limit)
        return tr("from %1").arg(Format::bytes(values.original));
    // `arrange`, the size hints and the accessible name all take the empty text to mean that there
    // is no reference to show.
    if (isOver(values))
        return {};
    return tr("of %1").arg(Format::bytes(*values.limit));
}

std::optional<QString> SizeGauge::overText(const Values &values)
{
    if (!isOver(values))
        return std::nullopt;
    // `isOver` has made sure that both values are present and that the difference is positive.
    QString text = tr("Over by %1").arg(Format::bytes(*values.estimate - *values.limit));
    if (values.overHint)
        text += QStringLiteral(": ") + *values.overHint;
    return text;
}

// The track, the fill and the limit tick.
class SizeGauge::Bar final : public QWidget {
public:
    Bar(SizeGauge *gauge) : QWidget(gauge), m_gauge(gauge)
    {
        setObjectName(QStringLiteral("sizeGauge.bar"));
        setFixedHeight(12);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 3 px left free above and below the track are where the tick stands out.
        const QRectF track(0, 3, width(), 6);
        painter.fillPath(pv::shape::capsule(track), pv::color(this, Palette::hair));
        // The animated share, not the target, so the fill glides from one value to the next.
        const double share = m_gauge->shownShare();
        if (share > 0) {
            const QRectF fill(track.left(), track.top(), track.width() * share, track.height());
            // The colour follows the current values at once, while the fill's width may still be
            // moving.
            const Values &values = m_gauge->values();
            if (isOver(values))
                painter.fillPath(pv::shape::capsule(fill), pv::color(this, Palette::fail));
            else
                painter.fillPath(pv::shape::capsule(fill), Palette::emberBar(track));
        }
        if (m_gauge->values().limit) {
            // Centred on the limit's share: on a 200-px bar that is 182, so the tick covers 181 to
            // 183.
            const QRectF tick(limitShare * track.width() - 1, 0, 2, 12);
            painter.fillPath(pv::shape::rounded(tick, 1), pv::color(this, Palette::fg));
        }
    }

private:
    SizeGauge *m_gauge;
};

SizeGauge::SizeGauge(Values values, int width, QWidget *parent)
    : QWidget(parent), m_values(std::move(values)), m_animator(new pv::Animator(this)), m_width(width)
{
    setObjectName(QStringLiteral("sizeGauge"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumWidth(width);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto *headline = new QHBoxLayout;
    // Kept so that `arrange` can invalidate this nested row together with the outer layout.
    m_headline = headline;
    headline->setSpacing(headlineSpacing);
    m_size = new pv::Label({}, pv::TypeToken::displayM, this);
    m_size->setObjectName(QStringLiteral("sizeGauge.size"));
    m_size->setElide(Qt::ElideNone);
    m_reference = new pv::Label({}, pv::TypeToken::caption, this);
    m_reference->setObjectName(QStringLiteral("sizeGauge.reference"));
    m_reference->setColor(Palette::fg2);
    m_reference->setElide(Qt::ElideNone);
    headline->addWidget(m_size, 0, Qt::AlignBottom);
    headline->addWidget(m_reference, 1, Qt::AlignBottom);
    stack->addLayout(headline);
    stack->addSpacing(5); // 8 px above the 6-px track, which sits 3 px inside the tick's height
    m_bar = new Bar(this);
    stack->addWidget(m_bar);
    // With the 3 px under the track this leaves 4 px above the line below.
    stack->addSpacing(1);
    m_over = new pv::Label({}, pv::TypeToken::caption, this);
    m_over->setObjectName(QStringLiteral("sizeGauge.over"));
    m_over->setColor(Palette::failText);
    stack->addWidget(m_over);
    m_referenceBelow = new pv::Label({}, pv::TypeToken::caption, this);
    m_referenceBelow->setObjectName(QStringLiteral("sizeGauge.referenceBelow"));
    m_referenceBelow->setColor(Palette::fg2);
    m_referenceBelow->setElide(Qt::ElideNone);
    stack->addWidget(m_referenceBelow);
    // Comes last because it writes to the labels and its animation callback uses `m_bar`, so they
    // must all exist.
    refresh();
}

// The preferred width is the one given at construction; only the height comes from the content.
QSize SizeGauge::sizeHint() const { return {m_width, layout()->sizeHint().height()}; }

QSize SizeGauge::minimumSizeHint() const
{
    // The wider of the two texts, not their sum, because the reference can go under the bar: 90
    // and 60 px need 90. The result is capped at `m_width`, which is also the maximum width.
    const int texts = std::max(m_size->sizeHint().width(), referenceText(m_values).isEmpty() ? 0 : m_reference->sizeHint().width());
    return {std::min(texts, m_width), layout()->minimumSize().height()};
}

bool SizeGauge::event(QEvent *event)
{
    // A text measured anew (a new font, another screen) may no longer fit beside the figure, or fit again.
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

void SizeGauge::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Asked relative to the gauge, so the answer also holds while the gauge itself is not on screen.
bool SizeGauge::referenceBelow() const { return m_referenceBelow->isVisibleTo(this); }

int SizeGauge::headlineWidth() const
{
    // A figure of 90 px and a reference of 60 px need 90 + 6 + 60 = 156 px.
    const int size = m_size->sizeHint().width();
    return referenceText(m_values).isEmpty() ? size : size + headlineSpacing + m_reference->sizeHint().width();
}

void SizeGauge::arrange()
{
    const bool reference = !referenceText(m_values).isEmpty();
    // The width comes from the row, never from this choice, so it settles at once.
    const bool below = reference && width() < headlineWidth();
    // True when either label is about to appear or disappear. `isHidden` reads the label's own
    // flag, so a hidden parent does not disturb the test, and a pass that changes nothing skips
    // the forced layout below.
    const bool moved = m_reference->isHidden() == (reference && !below) || m_referenceBelow->isHidden() == below;
    m_reference->setVisible(reference && !below);
    m_referenceBelow->setVisible(below);
    // Laid out at once (the headline's row too), so that no frame shows the reference where it was.
    if (moved) {
        m_headline->invalidate();
        layout()->invalidate();
        layout()->setGeometry(contentsRect());
    }
}

void SizeGauge::setValues(const Values &values)
{
    // Equal values cause neither a new layout nor a new animation.
    if (values == m_values)
        return;
    m_values = values;
    refresh();
}

void SizeGauge::refresh()
{
    const bool over = isOver(m_values);
    m_size->setText(sizeText(m_values));
    m_size->setColor(over ? Palette::fail : Palette::fg);
    m_reference->setText(referenceText(m_values));
    m_referenceBelow->setText(referenceText(m_values));
    // Runs after the texts are set, since it measures the labels.
    arrange();
    updateGeometry(); // the least width follows the texts
    const std::optional<QString> warning = overText(m_values);
    m_over->setText(warning.value_or(QString()));
    // Hidden rather than left blank, so that the layout reserves no line for it.
    m_over->setVisible(warning.has_value());
    QStringList spoken{sizeText(m_values)};
    if (!referenceText(m_values).isEmpty())
        spoken << referenceText(m_values);
    if (warning)
        spoken << *warning;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    // Only the bar is animated; the texts above already show the final values.
    m_animator->animate(QStringLiteral("share"), fillShare(m_values), pv::Motion::snappy, [this](const QVariant &value) {
        m_shownShare = value.toDouble();
        m_bar->update();
    });
}
