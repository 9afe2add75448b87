/*
 * Paints a small pile of cards from back to front and fills in their pictures as they arrive. The
 * constructor asks once for each distinct file that a card will show; `load` stores a picture at
 * once when the cache has it, or later through a future, followed by a repaint. `paintEvent` finds
 * the cards with the same static functions, so what is loaded and what is drawn agree. The count,
 * not the number of URLs, decides how many cards there are.
 */
#include "UI/Shell/FannedStack.h"

#include "UI/Components/WhenResult.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Typography.h"
#include "DesignSystem/Tokens/Palette.h"
#include "UI/Components/MediaThumbnail.h"
#include "Util/ThumbnailCache.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Rotation, x and y from the back card to the front one.
constexpr std::array<FannedStack::Pose, 3> poses{{{-8, -26, 12}, {6, 26, 8}, {0, 0, -6}}};
constexpr double cardRadius = 14;
constexpr double badgeSide = 30;
// The badge sits on the frame's top trailing corner, 14 towards the leading side and 6 up: the widget keeps
// those 6 above the frame. Rotated and offset cards reach past the frame's sides and bottom, and a widget
// cannot paint outside itself: it keeps `overhang` there too.
constexpr int badgeLift = 6;

} // namespace

FannedStack::FannedStack(ThumbnailCache &cache, const QList<QUrl> &urls, FileKind kind, int count, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_urls(urls), m_kind(kind), m_count(count)
{
    setObjectName(QStringLiteral("fannedStack"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    // Several cards can show one file: with one URL and a count of 3 all three do, yet it is
    // loaded once.
    QList<QUrl> asked;
    for (int i = 0; i < cardCount(m_count); ++i) {
        if (const std::optional<QUrl> url = cardUrl(i, m_urls); url && !asked.contains(*url)) {
            asked.append(*url);
            load(*url);
        }
    }
}

FannedStack::~FannedStack()
{
    for (QFuture<std::optional<QImage>> &future : m_loads) {
        if (future.isRunning())
            future.cancel();
    }
}

int FannedStack::cardCount(int count)
{
    // A count of 0 still gives one card; 40 gives 3.
    return std::clamp(count, 1, 3);
}

FannedStack::Pose FannedStack::pose(int index, int cards)
{
    // Counted from the table's end, so that the last card gets the front pose: one card takes
    // entry 2, two take 1 and 2. The clamp keeps a stray index inside the table.
    return poses[size_t(std::clamp(3 - cards + index, 0, 2))];
}

std::optional<QUrl> FannedStack::cardUrl(int index, const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return std::nullopt;
    // With URLs a, b and c, cards 0, 1 and 2 show c, b and a.
    if (index < urls.size())
        return urls.at(urls.size() - 1 - index);
    return urls.first();
}

QSize FannedStack::sizeHint() const
{
    // 260 + 2 × 16 = 292 wide, 150 + 6 + 16 = 172 high.
    return {frameSize.width() + 2 * overhang, frameSize.height() + badgeLift + overhang};
}

void FannedStack::load(const QUrl &url)
{
    // No repaint is needed here: this runs in the constructor, before the first paint.
    if (const std::optional<QImage> cached = m_cache.cached(url, requestSize)) {
        m_images.insert(url, *cached);
        return;
    }
    QFuture<std::optional<QImage>> future = m_cache.image(url, requestSize);
    m_loads.append(future);
    whenResult(future, this, [this, url](const std::optional<QImage> &image) {
        if (image) {
            m_images.insert(url, *image);
            update();
        }
    });
}

void FannedStack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(overhang, badgeLift, frameSize.width(), frameSize.height());
    const QRectF card(-cardSize.width() / 2.0, -cardSize.height() / 2.0, cardSize.width(), cardSize.height());

    const int cards = cardCount(m_count);
    for (int i = 0; i < cards; ++i) {
        const Pose p = pose(i, cards);
        painter.save();
        // Moved first, then rotated, so that each card turns about its own centre. The back card
        // of three is centred at (146 − 26, 81 + 12) = (120, 93).
        painter.translate(frame.center() + QPointF(p.x, p.y));
        painter.rotate(p.rotation);
        // A soft drop below the card stands in for its shadow.
        painter.fillPath(pv::shape::rounded(card.translated(0, 8).adjusted(4, 4, -4, 4), cardRadius), QColor(0, 0, 0, 40));
        const std::optional<QUrl> url = cardUrl(i, m_urls);
        std::optional<QImage> image;
        if (url && m_images.contains(*url))
            image = m_images.value(*url);
        painter.translate(card.topLeft());
        // The tile's tint is translucent: an opaque card keeps the cards behind from showing through.
        painter.fillPath(pv::shape::rounded(QRectF(QPoint(0, 0), cardSize), cardRadius),
                         pv::color(this, Palette::windowBackground));
        MediaThumbnail::paintTile(painter, this, QRect(QPoint(0, 0), cardSize), m_kind, image, cardRadius);
        painter.setPen(QPen(pv::white(0.3), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, which keeps the line inside the card.
        painter.drawPath(pv::shape::rounded(QRectF(0.25, 0.25, cardSize.width() - 0.5, cardSize.height() - 0.5), cardRadius));
        painter.restore();
    }

    if (!hasBadge())
        return;
    QFont font = pv::font(pv::TypeToken::bodyStrong);
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    const QString text = QString::number(m_count);
    // A short number gets the minimum of 30, a circle. A longer one grows to the left only, as the
    // right edge stays at 276 − 14 = 262.
    const double width = std::max(badgeSide, QFontMetricsF(font).horizontalAdvance(text) + 12);
    const QRectF badge(frame.right() - 14 - width, 0, width, badgeSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::emberBottom);
    painter.drawPath(pv::shape::capsule(badge));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
}
