#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace pv {
class Animator;
class Label;
} // namespace pv

/// The estimated output size as a large figure over a bar, with a tick at the limit (91 % of the bar) and a
/// warning line once the estimate is over it. It is `width` wide where it can be and narrower where the row
/// leaves it less, down to what its texts need: the bar shortens, and when the figure and its reference ("of
/// 16 MB") no longer fit side by side the reference goes under the bar, on the warning's line (never both: there
/// is no reference while over). GUI thread; the figures come from the owner through `setValues`.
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
    /// Whether the reference shows under the bar, for want of room beside the figure.
    bool referenceBelow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Bar;

    void refresh();
    /// Puts the reference beside the figure when both fit the width, else under the bar.
    void arrange();
    /// The figure and the reference side by side.
    int headlineWidth() const;

    Values m_values;
    pv::Animator *m_animator;
    pv::Label *m_size;
    QHBoxLayout *m_headline;
    pv::Label *m_reference;
    pv::Label *m_referenceBelow;
    Bar *m_bar;
    pv::Label *m_over;
    double m_shownShare = 0;
    int m_width;
};
