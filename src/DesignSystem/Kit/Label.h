#pragma once

#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Typography.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace pv {

/// A text that paints itself in a type token. `text()` stays as written (capital tokens only paint capitals).
/// Colour: an explicit one, else the token's own, else the inherited WindowText; in front of a backdrop it is
/// made readable over what lies under it (`readableColor`). Mono digits (display tokens,
/// or `setMonoDigits`) draw every digit centred in a cell as wide as the widest digit, so a changing figure
/// keeps its width. Single line by default (elided at `elide`); `setMaxLines(0)` wraps without a limit.
/// Screen readers read it as static text named by `text()`. GUI thread. Takes no clicks: they reach its parent.
/// Its size hints (contents margins included) are measured once and kept until something they depend on
/// changes, since layouts ask for them many times per pass.
class Label final : public QWidget, public PaintedText {
    Q_OBJECT

public:
    explicit Label(const QString &text = {}, TypeToken token = TypeToken::body, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QString paintedText() const override { return m_text; }
    void setText(const QString &text);
    TypeToken token() const { return m_token; }
    void setToken(TypeToken token);
    /// Paints at `px` and `weight` in place of the token's size and weight (the design's plain system-font
    /// texts); the token still gives the colour.
    void setFontOverride(double px, QFont::Weight weight);
    /// An explicit colour, which beats the token's; nothing returns to the token's or the inherited one.
    void setColor(std::optional<Dyn> color);
    void setMonoDigits(bool on);
    bool monoDigits() const { return m_monoDigits || isDisplay(m_token); }
    void setElide(Qt::TextElideMode mode);
    /// 1 (the default): one line; 0: as many lines as the width needs; n: at most n lines.
    void setMaxLines(int lines);
    /// The smallest scale a single line may shrink to before it elides (1 = never shrink).
    void setMinScale(double scale);
    void setUnderline(bool on);
    void setAlignment(Qt::Alignment alignment);

    /// The colour the text paints in now: its own colour, made readable over what lies under it
    /// (`readableColor`).
    QColor effectiveColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// The explicit colour, else the token's, else the inherited WindowText.
    QColor ownColor() const;
    const QFont &currentFont() const { return m_font; }
    double naturalWidth(const QFont &font) const;
    int wrappedHeight(int width) const;
    QSize measuredSizeHint() const;
    /// The measurements change: forgets the kept hints and tells the layout.
    void changed();
    void refreshFont();

    QString m_text;
    TypeToken m_token;
    QFont m_font;
    std::optional<Dyn> m_color;
    std::optional<std::pair<double, QFont::Weight>> m_fontOverride;
    bool m_monoDigits = false;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    int m_maxLines = 1;
    double m_minScale = 1.0;
    bool m_underline = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;

    /// The hints as last measured; empty until asked for again after a change.
    struct Hints {
        std::optional<QSize> size;
        std::optional<QSize> minimum;
        std::optional<std::pair<int, int>> heightForWidth; // (width, height)
    };
    mutable Hints m_hints;
};

} // namespace pv
