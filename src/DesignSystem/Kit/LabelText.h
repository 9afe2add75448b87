#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace pv {

/// Everything that decides where a label's glyphs go. Colours are not among them: the text draws in the
/// painter's pen, so a new palette or colour paints the kept layout again.
struct LabelTextInputs {
    QString text;
    QFont font;       // the label's own font, before any shrinking
    QFont widgetFont; // the painter fills the label font's unset attributes from the widget's font
    QRectF area;      // the contents rectangle
    int hintWidth = 0; // the kept natural width, rounded up: a text within it neither shrinks nor elides
    int maxLines = 1;
    Qt::TextElideMode elide = Qt::ElideRight;
    Qt::Alignment alignment;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool monoDigits = false;
    double minScale = 1.0;
    double devicePixelRatio = 1.0; // of what is painted on
    int dpi = 96;

    bool operator==(const LabelTextInputs &) const = default;
};

/// The width `text` takes in `font` on one line; in mono digits every digit takes the widest digit's cell.
double naturalTextWidth(const QString &text, const QFont &font, bool monoDigits);

/// A label's text shaped and placed once and drawn again on every paint until its inputs change (shaping
/// costs far more than drawing). It places the glyphs exactly where the painter's own text calls would:
/// one line as `QPainter::drawText(rect, flags, text)` (shrunk to the minimum scale, then elided, when it does
/// not fit), mono digits one character to a cell, wrapped lines one under the other. GUI thread.
class LabelText {
public:
    /// Lays `inputs` out for `painter`'s device; leaves the painter's font set to the text's.
    LabelText(LabelTextInputs inputs, QPainter &painter);
    ~LabelText();
    LabelText(const LabelText &) = delete;
    LabelText &operator=(const LabelText &) = delete;

    const LabelTextInputs &inputs() const { return m_inputs; }
    /// Draws the text in the painter's pen.
    void draw(QPainter &painter) const;

private:
    /// One placed line of a layout, or the whole layout (`line` < 0).
    struct Placed {
        const QTextLayout *layout;
        int line;
        QPointF origin;
    };

    void layOutWrapped();
    void layOutLine(QPainter &painter, const QString &text);
    void layOutMonoLine(QPainter &painter, const QFont &font);
    QTextLayout *keep(std::unique_ptr<QTextLayout> layout);

    LabelTextInputs m_inputs;
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<Placed> m_placed;
    std::optional<QRectF> m_clip;
    /// A text the kept layouts do not reproduce exactly (right-to-left, length variants): drawn by the
    /// painter on every paint, in this font.
    std::optional<std::pair<QString, QFont>> m_unkept;
};

} // namespace pv
