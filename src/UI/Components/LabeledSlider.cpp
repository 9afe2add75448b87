/*
 * Maps a range of doubles onto a slider's whole positions and builds the captioned row around it.
 * A move by the user runs through userMoved and valueAt and leaves as a signal; a value from the
 * owner runs through positionOf with the slider's signals blocked, so it is not reported back as
 * an edit. Both paths update the value kept in m_spec.
 */
#include "UI/Components/LabeledSlider.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

int LabeledSlider::lastPosition(double minimum, double maximum, std::optional<double> step)
{
    const double span = maximum - minimum;
    // Written as a negation so that a NaN span, like an empty or reversed range, also leaves the
    // single position 0.
    if (!(span > 0))
        return 0;
    if (!step || !(*step > 0))
        return continuousSteps;
    // The 1e-9 keeps a quotient a hair under a whole number from losing its last step. A range of
    // 0 to 1 by 0.3 gives floor(3.33) = 3, so the last value is 0.9.
    return std::max(0, int(std::floor(span / *step + 1e-9)));
}

double LabeledSlider::valueAt(int position, double minimum, double maximum, std::optional<double> step)
{
    const int last = lastPosition(minimum, maximum, step);
    position = std::clamp(position, 0, last);
    if (last == 0)
        return minimum;
    if (!step || !(*step > 0))
        return position == last ? maximum : minimum + (maximum - minimum) * position / double(last);
    // Whole steps from the lower bound, rounded to the step's own precision so 0.5 + 3 × 0.05 reads 0.65.
    const double raw = minimum + position * *step;
    // Rounding to nine decimals can land just above the upper bound, hence the min.
    return std::min(maximum, std::round(raw * 1e9) / 1e9);
}

int LabeledSlider::positionOf(double value, double minimum, double maximum, std::optional<double> step)
{
    const int last = lastPosition(minimum, maximum, step);
    if (last == 0 || !std::isfinite(value))
        return 0;
    // With 0.5 to 1.0 by 0.05, the value 0.72 is 4.4 units up and goes to position 4, which reads
    // 0.7.
    const double unit = step && *step > 0 ? *step : (maximum - minimum) / last;
    return std::clamp(int(std::lround((value - minimum) / unit)), 0, last);
}

qint64 LabeledSlider::wholePart(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Truncation alone would turn 0.29 × 100, held as 28.999999999999996, into 28; rounding first
    // gives 29.
    return qint64(std::trunc(std::round(value * 1e9) / 1e9));
}

LabeledSlider::LabeledSlider(Spec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("labeledSlider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);

    auto *caption = new QHBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->addWidget(pv::formText(m_spec.title, pv::TypeToken::body, QStringLiteral("labeledSlider.title"), this));
    caption->addStretch(1);
    m_value = pv::formText(m_spec.valueText, pv::TypeToken::bodyEmphasis, QStringLiteral("labeledSlider.value"), this);
    m_value->setMonoDigits(true);
    m_value->setColor(pv::Dyn{Palette::accent, Palette::accent});
    caption->addWidget(m_value);
    column->addLayout(caption);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("labeledSlider.slider"));
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->setRange(0, lastPosition(m_spec.minimum, m_spec.maximum, m_spec.step));
    m_slider->setSingleStep(1);
    // A tenth of the range, 100 of 1000 positions; under ten positions the division gives 0, so at
    // least 1 is used.
    m_slider->setPageStep(std::max(1, m_slider->maximum() / 10));
    m_slider->setAccessibleName(m_spec.title);
    m_slider->setAccessibleDescription(m_spec.valueText);
    m_slider->setValue(positionOf(m_spec.value, m_spec.minimum, m_spec.maximum, m_spec.step));
    // Every value the slider takes comes from the person (drag, click, key, wheel, or assistive technology
    // setting the value) except the model's own, which `setValue` hands over with the signals blocked.
    connect(m_slider, &QAbstractSlider::valueChanged, this, &LabeledSlider::userMoved);
    column->addWidget(m_slider);

    auto *ends = new QHBoxLayout;
    ends->setContentsMargins(0, 0, 0, 0);
    for (const auto &[text, name] : {std::pair{m_spec.minLabel, "labeledSlider.min"}, std::pair{m_spec.maxLabel, "labeledSlider.max"}}) {
        auto *end = pv::formText(text, pv::TypeToken::secondary, QString::fromLatin1(name), this);
        end->setColor(Palette::tertiaryLabel);
        ends->addWidget(end);
        // True only after the first label: the stretch then pushes the second one to the right
        // edge.
        if (ends->count() == 1)
            ends->addStretch(1);
    }
    column->addLayout(ends);
}

void LabeledSlider::setValue(double value)
{
    // Kept exactly as given, even when the knob can only rest at the nearest position.
    m_spec.value = value;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(positionOf(value, m_spec.minimum, m_spec.maximum, m_spec.step));
}

void LabeledSlider::setValueText(const QString &text)
{
    m_spec.valueText = text;
    pv::setFormText(m_value, text);
    m_slider->setAccessibleDescription(text);
}

void LabeledSlider::userMoved(int position)
{
    const double reached = valueAt(position, m_spec.minimum, m_spec.maximum, m_spec.step);
    if (reached == m_spec.value)
        return;
    // Stored before the signal, so a slot that reads value() already sees the new one.
    m_spec.value = reached;
    Q_EMIT edited(reached);
}
