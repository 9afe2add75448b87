#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class QPainter;

namespace pv {

class LabelText;

/// One-line texts a view paints itself, kept shaped from one paint to the next: a repaint (progress, hover,
/// the window's look changing) draws the kept glyphs instead of shaping every text again. A text lies where
/// `QPainter::drawText(rect, alignment, text)` puts it; given an elide mode, a text too wide for its rectangle
/// is elided first. At most a few hundred are kept: past that they are dropped and kept again as they paint.
/// GUI thread.
class KeptTexts {
public:
    KeptTexts();
    ~KeptTexts();
    KeptTexts(const KeptTexts &) = delete;
    KeptTexts &operator=(const KeptTexts &) = delete;

    /// Draws `text` in the painter's font and pen.
    void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
              std::optional<Qt::TextElideMode> elide = std::nullopt);

private:
    /// What places a text's glyphs, short of where its rectangle lies.
    struct Key {
        QString text;
        QFont font;
        double width, height; // exact: QSizeF compares fuzzily, which a hash cannot follow
        int alignment;
        int elide;
        int direction;
        qreal ratio;
        int dpi;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };

    std::unordered_map<Key, std::unique_ptr<LabelText>, KeyHash> m_kept;
};

} // namespace pv
