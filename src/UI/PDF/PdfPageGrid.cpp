#include "UI/PDF/PdfPageGrid.h"

#include "UI/PDF/PdfPageCard.h"
#include "UI/PDF/PdfPageCell.h"
#include "UI/PDF/PdfTexts.h"

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/FlowGridLayout.h"
#include "DesignSystem/Kit/GlassShadow.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Core/GuiDelivery.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace {

constexpr int kShadowBlur = 9;
constexpr int kShadowOffset = 8;
constexpr double kShadowOpacity = 0.45;
constexpr int kCardRadius = 8;

} // namespace

// One card at a time: cards are small, and the thumbnail renders are what take the time.
PdfPageGrid::PdfPageGrid(PdfPagesModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_cardMaker(BackgroundWork::lane(BackgroundWork::Lane::heavy))
{
    setObjectName(QStringLiteral("pdfPageGrid"));
    const QMargins bleed = PdfPageCell::bleed();
    m_layout = new pv::FlowGridLayout(PdfPageCell::columnWidth, 16, 32, bleed, this);
    // Room for the bleed of the first and last columns and of the first row.
    m_layout->setContentsMargins(bleed.left(), bleed.top(), bleed.right(), kShadowBlur + kShadowOffset);
    connect(&model, &PdfPagesModel::selectionChanged, this, [this] {
        for (PdfPageCell *cell : std::as_const(m_order))
            cell->followSelection();
    });
    connect(&model, &PdfPagesModel::thumbnailReady, this, &PdfPageGrid::thumbnailReady);
    m_askTimer.setSingleShot(true);
    m_askTimer.setInterval(0);
    connect(&m_askTimer, &QTimer::timeout, this, &PdfPageGrid::askWanted);
}

void PdfPageGrid::setDoc(const PdfEditorDoc &doc)
{
    // It paints its cells' numbers; a screen reader hears them in the cells' names, and the grid by this one.
    setAccessibleName(QStringLiteral("Pages of ") + PdfTexts::docTitle(doc));
    QHash<QUuid, PdfPageCell *> kept;
    QList<PdfPageCell *> order;
    order.reserve(doc.pages.size());
    for (qsizetype at = 0; at < doc.pages.size(); ++at) {
        const PdfPageRef &page = doc.pages.at(at);
        PdfPageCell *cell = m_cells.take(page.id);
        if (cell) {
            cell->setPage(page, int(at + 1), doc.id);
        } else {
            cell = new PdfPageCell(m_model, page, int(at + 1), doc.id, this);
        }
        kept.insert(page.id, cell);
        order << cell;
    }
    for (PdfPageCell *gone : std::as_const(m_cells)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cells = std::move(kept);
    if (order != m_order) {
        m_layout->takeAll();
        for (PdfPageCell *cell : std::as_const(order)) {
            m_layout->addWidget(cell);
            cell->show();
        }
        m_order = std::move(order);
    }
    m_byThumbnail.clear();
    for (PdfPageCell *cell : std::as_const(m_order)) {
        m_byThumbnail.insert(cell->thumbnailKey(), cell);
        // The model may have dropped its thumbnails and queued renders with the documents: the cells still
        // without a card ask again when they next paint.
        cell->forgetCardRequest();
    }
    m_pending.clear();
    m_layout->invalidate();
    updateGeometry();
    update();
}

QList<PdfPageCell *> PdfPageGrid::cells() const
{
    return m_order;
}

QPixmap PdfPageGrid::shadow(const QSize &frame)
{
    const QString key = QStringLiteral("pv.pdfPageShadow/%1x%2").arg(frame.width()).arg(frame.height());
    QPixmap found;
    if (QPixmapCache::find(key, &found))
        return found;
    // The frame's outline in alpha, blurred three times: close to a Gaussian, made once per frame size.
    QImage alpha(frame + QSize(4 * kShadowBlur, 4 * kShadowBlur), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(QRectF(QPointF(2 * kShadowBlur, 2 * kShadowBlur), QSizeF(frame)), kCardRadius),
                         QColor(0, 0, 0, int(255 * kShadowOpacity)));
    }
    for (int pass = 0; pass < 3; ++pass)
        pv::boxBlurAlpha(alpha, kShadowBlur / 2);
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::black);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, alpha);
        // What the card covers (all but its rounded corners) is left clear: blending it would be wasted work.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRect(QPoint(2 * kShadowBlur, 2 * kShadowBlur - kShadowOffset), frame)
                             .adjusted(kCardRadius, kCardRadius, -kCardRadius, -kCardRadius),
                         Qt::transparent);
    }
    found = QPixmap::fromImage(shadow);
    QPixmapCache::insert(key, found);
    return found;
}

void PdfPageGrid::paintEvent(QPaintEvent *event)
{
    // The shadows first, so that none falls on a neighbour's card, then each card with its number. Painted
    // here rather than by the cells, whose masks would make every copy a clipped one.
    QPainter painter(this);
    const QRect exposed = event->rect();
    for (PdfPageCell *cell : std::as_const(m_order)) {
        const QRectF frame = cell->frameRect().translated(cell->pos());
        const QRect area = frame.toAlignedRect().adjusted(-2 * kShadowBlur, -2 * kShadowBlur + kShadowOffset,
                                                          2 * kShadowBlur, 2 * kShadowBlur + kShadowOffset);
        if (exposed.intersects(area))
            painter.drawPixmap(area.topLeft(), shadow(frame.size().toSize()));
    }
    const qreal ratio = devicePixelRatioF();
    painter.setPen(pv::color(this, Palette::fg2));
    painter.setFont(PdfPageCell::numberFont());
    for (PdfPageCell *cell : std::as_const(m_order)) {
        if (!exposed.intersects(cell->geometry()))
            continue;
        const QPointF at = cell->pos();
        painter.translate(at);
        cell->paintPage(painter, ratio);
        painter.translate(-at);
        // Asked after this frame, so the paint never waits on a request.
        if (cell->takeCardRequest(ratio))
            want(cell);
    }
}

void PdfPageGrid::want(PdfPageCell *cell)
{
    m_wanted << cell;
    if (!m_askTimer.isActive())
        m_askTimer.start();
}

void PdfPageGrid::askWanted()
{
    QList<qsizetype> shown;
    shown.reserve(m_wanted.size());
    for (const QPointer<PdfPageCell> &cell : std::as_const(m_wanted))
        if (cell)
            if (const qsizetype at = m_order.indexOf(cell.data()); at >= 0)
                shown << at;
    m_wanted.clear();
    if (shown.isEmpty())
        return;
    std::sort(shown.begin(), shown.end());
    // The renderer takes the newest request first: the cells a scroll shows next go in first, farthest
    // first, and the cells on screen last.
    const qsizetype first = shown.first();
    const qsizetype last = shown.last();
    const qsizetype ahead = std::max<qsizetype>(last - first + 1, 2 * m_layout->columnsAt(width()));
    for (qsizetype at = std::min<qsizetype>(last + ahead, m_order.size() - 1); at > last; --at)
        ask(m_order.at(at));
    for (qsizetype at = std::max<qsizetype>(first - ahead, 0); at < first; ++at)
        ask(m_order.at(at));
    for (auto at = shown.crbegin(); at != shown.crend(); ++at)
        ask(m_order.at(*at));
}

void PdfPageGrid::ask(PdfPageCell *cell)
{
    if (cell->hasCardFor(devicePixelRatioF()))
        return;
    const QString key = cell->thumbnailKey();
    if (m_pending.contains(key))
        return;
    // A miss queues the render on the model's worker; `thumbnailReady` says when it is there.
    if (const std::optional<QImage> thumbnail = m_model.thumbnail(cell->ref(), PdfPageCell::thumbnailWidth))
        makeCard(key, *thumbnail);
    else
        m_pending.insert(key);
}

void PdfPageGrid::thumbnailReady(const QString &key)
{
    // Several cells may show the same page of the same file (never in practice, but cheap to honour).
    const auto cells = m_byThumbnail.equal_range(key);
    if (cells.first == cells.second)
        return;
    m_pending.remove(key);
    const PdfPageCell *cell = *cells.first;
    if (cell->hasCardFor(devicePixelRatioF()))
        return;
    if (const std::optional<QImage> thumbnail = m_model.thumbnail(cell->ref(), PdfPageCell::thumbnailWidth))
        makeCard(key, *thumbnail);
}

void PdfPageGrid::makeCard(const QString &key, const QImage &thumbnail)
{
    m_pending.insert(key);
    m_cardMaker.post([grid = QPointer<PdfPageGrid>(this), key, thumbnail, ratio = devicePixelRatioF()] {
        const QImage card = PdfPageCard::paint(thumbnail, ratio);
        deliverIfAlive(grid, [key, card](PdfPageGrid &alive) { alive.cardMade(key, card); });
    });
}

void PdfPageGrid::cardMade(const QString &key, const QImage &card)
{
    m_pending.remove(key);
    const auto cells = m_byThumbnail.equal_range(key);
    for (auto cell = cells.first; cell != cells.second; ++cell) {
        (*cell)->setCard(card);
        update((*cell)->geometry()); // that cell alone
    }
}
