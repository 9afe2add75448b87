#pragma once

#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <optional>

class QPainter;

/// A list's one-line texts, laid out once and kept as `QStaticText`: progress and the window's look repaint
/// the rows far more often than their texts change. A text lies where `QPainter::drawText(rect, alignment,
/// text)` puts it; given an elide mode, a text too wide for its rectangle is elided first, and one still too
/// wide is clipped to it. At most a few hundred are kept: past that they are dropped and laid out again as
/// they paint. GUI thread.
class RowTexts {
public:
    /// Draws `text` in the painter's font and pen.
    void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
              std::optional<Qt::TextElideMode> elide = std::nullopt);

private:
    static constexpr qsizetype mostKept = 400;
    QHash<QString, QStaticText> m_kept; // by the font's key and the text shown
};
