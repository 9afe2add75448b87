#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QSlider;

namespace pv {
class Label;
}

/// The slider row of option panels and editors: the setting's name with its value at the right (accent, mono
/// digits, so the line keeps still while the value changes), the slider, and the labels of its two ends under
/// it. It formats nothing: the caller passes the value text already written and owns the value.
///
/// The slider runs over whole positions: with a step, one position per step from the lower bound (so it only
/// ever gives multiples of the step from there); without one, 1000 positions across the range. A user's drag,
/// click, key or wheel, and a value set by assistive technology, emit `edited(value)` with the value of the
/// position reached (once per new value); the owner writes its model and hands the model's value (and its
/// text) back with `setValue`, which moves the knob silently. GUI thread.
///
///     auto *quality = new LabeledSlider({QStringLiteral("Quality"), text(q), q, 0.5, 1.0, 0.05,
///                                        QStringLiteral("Smaller"), QStringLiteral("Best")}, parent);
///     connect(quality, &LabeledSlider::edited, model, [model](double v) { ... });
class LabeledSlider final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        QString title;
        QString valueText;
        double value = 0;
        double minimum = 0;
        double maximum = 1;
        /// None: continuous.
        std::optional<double> step;
        QString minLabel;
        QString maxLabel;
    };

    /// Positions of a continuous slider.
    static constexpr int continuousSteps = 1000;

    /// The last position of a slider over `minimum`…`maximum` moving by `step` (continuous: `continuousSteps`).
    static int lastPosition(double minimum, double maximum, std::optional<double> step);
    /// The value at `position`: the lower bound plus whole steps, the upper bound at the last position.
    static double valueAt(int position, double minimum, double maximum, std::optional<double> step);
    /// The position nearest `value`, held to the slider.
    static int positionOf(double value, double minimum, double maximum, std::optional<double> step);
    /// The whole part of `value` for a value text, after rounding away float noise below 1e-9: 0.85 × 100
    /// reads 85, while 84.99 reads 84.
    static qint64 wholePart(double value);

    explicit LabeledSlider(Spec spec, QWidget *parent = nullptr);

    double value() const { return m_spec.value; }
    /// Moves the knob to the model's `value`; emits nothing.
    void setValue(double value);
    void setValueText(const QString &text);
    const QString &valueText() const { return m_spec.valueText; }
    QSlider *slider() const { return m_slider; }
    pv::Label *valueLabel() const { return m_value; }

Q_SIGNALS:
    /// The user moved the slider to `value`.
    void edited(double value);

private:
    void userMoved(int position);

    Spec m_spec;
    pv::Label *m_value;
    QSlider *m_slider;
};
