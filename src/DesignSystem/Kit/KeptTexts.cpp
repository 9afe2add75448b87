#include "DesignSystem/Kit/KeptTexts.h"

#include "DesignSystem/Kit/LabelText.h"

#include <QPaintDevice>
#include <QHashFunctions>
#include <QPainter>

#include <limits>

namespace pv {

namespace {

constexpr std::size_t mostKept = 400;

} // namespace

std::size_t KeptTexts::KeyHash::operator()(const Key &key) const
{
    return qHashMulti(0, key.text, key.font, key.width, key.height, key.alignment, key.elide, key.direction,
                      key.ratio, key.dpi);
}

KeptTexts::KeptTexts() = default;
KeptTexts::~KeptTexts() = default;

void KeptTexts::draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text,
                     std::optional<Qt::TextElideMode> elide)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    LabelTextInputs in;
    in.text = text;
    in.font = painter.font();
    in.widgetFont = in.font;
    // Laid out at the origin: the same text in the same size of rectangle serves every row it appears in.
    in.area = QRectF(QPointF(), rect.size());
    // A text that may be elided is measured against its rectangle; any other is laid out as it is.
    in.hintWidth = elide ? std::numeric_limits<int>::max() : 0;
    in.elide = elide.value_or(Qt::ElideNone);
    in.alignment = alignment;
    in.direction = painter.layoutDirection();
    in.devicePixelRatio = painter.device()->devicePixelRatioF();
    in.dpi = painter.device()->logicalDpiY();

    Key key{text, in.font, in.area.width(), in.area.height(), int(alignment), elide ? int(*elide) : -1,
            int(in.direction), in.devicePixelRatio, in.dpi};
    auto kept = m_kept.find(key);
    if (kept == m_kept.end()) {
        if (m_kept.size() >= mostKept)
            m_kept.clear();
        kept = m_kept.emplace(std::move(key), std::make_unique<LabelText>(std::move(in), painter)).first;
    }
    painter.save();
    painter.translate(rect.topLeft());
    kept->second->draw(painter);
    painter.restore();
}

} // namespace pv
