#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace pv {
class Animator;
class Label;
} // namespace pv

/// The estimated output size as a large figure over a bar, with a tick at the limit (91 % of the bar) and a
/// warning line once the estimate is over it. GUI thread; the figures come from the owner through `setValues`.
class SizeGauge final : public QWidget {
    Q_OBJECT

public:
    struct Values {
        std::optional<qint64> estimate; ///< absent while estimating
        std::optional<qint64> limit;
        qint64 original = 0;
        std::optional<QString> overHint;
        bool operator==(const Values &) const = default;
    };

    /// Where an estimate equal to the limit ends, as a share of the bar.
    static constexpr double limitShare = 0.91;

    /// An estimate and a limit both known, and the estimate above the limit.
    static bool isOver(const Values &values);
    /// What a full bar stands for: the limit ÷ 0.91 with a limit, else the input's size (at least 1 byte).
    static double scale(const Values &values);
    /// The filled share of the bar, 0…1 (0 while estimating).
    static double fillShare(const Values &values);
    /// "Estimating…" or "~" and the estimate.
    static QString sizeText(const Values &values);
    /// "from <original>" without a limit, "of <limit>" under it, nothing when over.
    static QString referenceText(const Values &values);
    /// "Over by <difference>" (and ": <hint>") when over, else nothing.
    static std::optional<QString> overText(const Values &values);

    explicit SizeGauge(Values values, int width = 170, QWidget *parent = nullptr);

    const Values &values() const { return m_values; }
    void setValues(const Values &values);
    /// The share the bar shows now (animated towards `fillShare`).
    double shownShare() const { return m_shownShare; }

private:
    class Bar;

    void refresh();

    Values m_values;
    pv::Animator *m_animator;
    pv::Label *m_size;
    pv::Label *m_reference;
    Bar *m_bar;
    pv::Label *m_over;
    double m_shownShare = 0;
};
