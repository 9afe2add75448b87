#include "UI/PDF/PdfPageGrid.h"

#include "UI/PDF/PdfPageCell.h"

#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/FlowGridLayout.h"
#include "DesignSystem/Kit/ShadowUnderlay.h"
#include "DesignSystem/Shape.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kShadowBlur = 9;
constexpr int kShadowOffset = 8;
constexpr double kShadowOpacity = 0.45;

} // namespace

PdfPageGrid::PdfPageGrid(PdfPagesModel &model, QWidget *parent) : QWidget(parent), m_model(model)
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
    connect(&model, &PdfPagesModel::thumbnailReady, this, [this](const QString &key) {
        // Several cells may show the same page of the same file (never in practice, but cheap to honour).
        for (auto it = m_byThumbnail.constFind(key); it != m_byThumbnail.cend() && it.key() == key; ++it)
            it.value()->thumbnailArrived();
    });
}

void PdfPageGrid::setDoc(const PdfEditorDoc &doc)
{
    QHash<QUuid, PdfPageCell *> kept;
    QList<PdfPageCell *> order;
    order.reserve(doc.pages.size());
    for (qsizetype at = 0; at < doc.pages.size(); ++at) {
        const PdfPageRef &page = doc.pages.at(at);
        PdfPageCell *cell = m_cells.take(page.id);
        if (cell)
            cell->setPage(page, int(at + 1), doc.id);
        else
            cell = new PdfPageCell(m_model, page, int(at + 1), doc.id, this);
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
    for (PdfPageCell *cell : std::as_const(m_order))
        m_byThumbnail.insert(cell->thumbnailKey(), cell);
    m_layout->invalidate();
    updateGeometry();
    update();
}

QList<PdfPageCell *> PdfPageGrid::cells() const
{
    return m_order;
}

const QImage &PdfPageGrid::shadow(const QSize &frame)
{
    const quint64 key = (quint64(frame.width()) << 32) | quint64(frame.height());
    auto found = m_shadows.find(key);
    if (found != m_shadows.end())
        return *found;
    // The frame's outline in alpha, blurred three times: close to a Gaussian, made once per frame size.
    QImage alpha(frame + QSize(4 * kShadowBlur, 4 * kShadowBlur), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(QRectF(QPointF(2 * kShadowBlur, 2 * kShadowBlur), QSizeF(frame)), 8),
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
    }
    return *m_shadows.insert(key, shadow);
}

void PdfPageGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (PdfPageCell *cell : std::as_const(m_order)) {
        const QRectF frame = cell->frameRect().translated(cell->pos());
        const QRect area = frame.toAlignedRect().adjusted(-2 * kShadowBlur, -2 * kShadowBlur + kShadowOffset,
                                                          2 * kShadowBlur, 2 * kShadowBlur + kShadowOffset);
        if (!event->rect().intersects(area))
            continue;
        painter.drawImage(area.topLeft(), shadow(frame.size().toSize()));
    }
}
