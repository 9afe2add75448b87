/*
 * Presents one page of the grid and turns input on it into calls on the model. The cell never
 * changes its own selection or page: a click goes to the model, and the result comes back through
 * `followSelection` and `setPage`. Painting is split in two, with `paintPage` drawing the card and
 * number for the grid and `paintEvent` adding the marks on top. `frameRect` and `bleed` are the
 * geometry behind the painting, the mask and the drag preview. The mask also clips the marks, so
 * `refreshShape` must run whenever the frame turns or the insertion marker comes or goes.
 */
#include "UI/PDF/PdfPageCell.h"

#include "UI/PDF/PdfPageCard.h"
#include "UI/PDF/PdfPageCellAccessible.h"
#include "UI/PDF/PdfTexts.h"

#include "App/Previews/PdfThumbnailRenderer.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr double kRadius = 8;
constexpr int kLabelGap = 6;
constexpr int kLabelHeight = 14;
constexpr double kRing = 3;
constexpr double kDot = 18;
constexpr double kDotShift = 7;
const QColor kDotEdge(0x1E, 0x1D, 0x1F);

bool quarterTurned(qint64 rotation)
{
    // Only the exact values 90 and 270 count, so the rotation has to be within one full turn
    // already: -90 or 450 would be laid out as upright.
    return rotation == 90 || rotation == 270;
}

} // namespace

const QFont &PdfPageCell::numberFont()
{
    // One font serves both the layout prepared in `describe` and the grid's painter; a different
    // font at paint time would make the static text lay itself out again.
    static const QFont font = [] {
        QFont made = pv::font(pv::TypeToken::caption);
        made.setPixelSize(11);
        return made;
    }();
    return font;
}

PdfPageCell::PdfPageCell(PdfPagesModel &model, const PdfPageRef &ref, int pageNumber, const QUuid &docID, QWidget *parent)
    : QWidget(parent), m_model(model), m_ref(ref), m_pageNumber(pageNumber), m_docID(docID)
{
    setObjectName(QStringLiteral("pdfPageCell"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PdfPageCellAccessible::install();
    m_number.setTextFormat(Qt::PlainText);
    // The starting selection is taken over silently; only later changes are announced, by
    // `followSelection`.
    m_selected = model.selection().contains(ref.id);
    describe();
    refreshShape();
}

void PdfPageCell::setPage(const PdfPageRef &ref, int pageNumber, const QUuid &docID)
{
    // Both comparisons need the old values, so they come before the assignments. A turn from 0 to
    // 180 changes the page but not the frame's shape, so it needs a repaint and no new geometry.
    const bool turned = quarterTurned(ref.rotation) != quarterTurned(m_ref.rotation);
    const bool changed = ref != m_ref || pageNumber != m_pageNumber;
    m_ref = ref;
    m_pageNumber = pageNumber;
    // The document is stored even when nothing visible changed, because a later drop passes it to
    // the model. The card is kept as well, since rotation is applied while painting.
    m_docID = docID;
    if (!changed)
        return;
    describe();
    if (turned) {
        updateGeometry();
        refreshShape();
    }
    update();
}

QString PdfPageCell::thumbnailKey() const
{
    return PdfThumbnailRenderer::key(m_ref.sourceURL, m_ref.sourceIndex, thumbnailWidth);
}

void PdfPageCell::followSelection()
{
    const bool selected = m_model.selection().contains(m_ref.id);
    // Stopping here when nothing changed spares a repaint and a false announcement for the cells a
    // selection change did not touch.
    if (selected == m_selected)
        return;
    m_selected = selected;
    PdfPageCellAccessible::selectionChanged(this);
    update();
}

void PdfPageCell::setCard(const QImage &card)
{
    m_card = card;
    // The request is settled whatever the card is like, so a null card, or one made for another
    // ratio, lets the next paint ask again.
    m_cardWanted = false;
}

bool PdfPageCell::takeCardRequest(qreal ratio)
{
    if (hasCardFor(ratio) || m_cardWanted)
        return false;
    // The mark stays until `setCard` or `forgetCardRequest` clears it, so repeated paints in the
    // meantime do not ask for the same card twice.
    m_cardWanted = true;
    return true;
}

void PdfPageCell::click(Qt::KeyboardModifiers modifiers)
{
    // Modifiers other than Ctrl and Shift are masked out before the model sees them.
    m_model.click(m_ref.id, modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
}

QRectF PdfPageCell::frameRect() const
{
    const QSizeF size = quarterTurned(m_ref.rotation) ? QSizeF(longSide, columnWidth) : QSizeF(columnWidth, longSide);
    const QMargins margins = bleed();
    // An upright frame starts at x = 36. A turned one starts at 36 + (104 - 138) / 2 = 19, so it
    // reaches 17 points beyond the column on both sides, which the bleed has room for.
    return {margins.left() + (columnWidth - size.width()) / 2, double(margins.top()), size.width(), size.height()};
}

QSize PdfPageCell::sizeHint() const
{
    const QMargins margins = bleed();
    const int frameHeight = quarterTurned(m_ref.rotation) ? columnWidth : longSide;
    // The width is 176 either way. The height is 20 + 138 + 6 + 14 = 178 upright and 144 turned,
    // so the number stays directly below the frame.
    return {margins.left() + columnWidth + margins.right(), margins.top() + frameHeight + kLabelGap + kLabelHeight};
}

void PdfPageCell::describe()
{
    setAccessibleName(QStringLiteral("Page %1").arg(m_pageNumber));
    setAccessibleDescription(PdfTexts::cellDescription(m_ref.rotation));
    // Laid out once per number; each paint only draws the glyphs.
    m_number.setText(QString::number(m_pageNumber));
    m_number.prepare(QTransform(), numberFont());
}

void PdfPageCell::refreshShape()
{
    // Clicks and drops land only where the cell draws: its column, the frame with its ring, the dot and,
    // while shown, the insertion marker. The rest of the widget belongs to its neighbours.
    const QRectF frame = frameRect();
    const QMargins margins = bleed();
    const QSize size = sizeHint();
    QRegion shape(QRect(margins.left(), margins.top(), columnWidth, size.height() - margins.top()));
    // The ring's outer edge lies 4.5 points outside the frame (path 3 out, half of the 3-point
    // pen), so 5 points cover it.
    shape += frame.adjusted(-kRing - 2, -kRing - 2, kRing + 2, kRing + 2).toAlignedRect();
    const QPointF dot = frame.topRight() + QPointF(kDotShift, -kDotShift);
    shape += QRectF(dot - QPointF(kDot / 2 + 1, kDot / 2 + 1), QSizeF(kDot + 2, kDot + 2)).toAlignedRect();
    // The marker sits 10 points left of the frame and its widest glow reaches 6 points further,
    // hence the margins of 8 at the sides and 6 above and below.
    if (m_targeted)
        shape += QRectF(frame.left() - 10 - 8, frame.top() - 6, 4 + 16, longSide + 12).toAlignedRect();
    setMask(shape);
}

void PdfPageCell::paintCard(QPainter &painter, const QRectF &frame, qreal ratio) const
{
    if (!hasCardFor(ratio)) {
        // The placeholder is made in the turned frame already, so it is drawn without rotation and
        // its symbol stays upright.
        painter.drawImage(frame.topLeft(), PdfPageCard::placeholder(quarterTurned(m_ref.rotation), ratio));
        return;
    }
    // The upright card turned about the frame's centre: a quarter turn lands it on the turned frame exactly.
    painter.save();
    painter.translate(frame.center());
    painter.rotate(double(m_ref.rotation));
    const QSizeF upright = PdfPageCard::size();
    painter.drawImage(QPointF(-upright.width() / 2, -upright.height() / 2), m_card);
    painter.restore();
}

void PdfPageCell::paintMarks(QPainter &painter, const QRectF &frame) const
{
    if (!m_selected)
        return;
    painter.setPen(QPen(Palette::emberTop, kRing));
    painter.setBrush(Qt::NoBrush);
    // With its path 3 points out and a 3-point pen, the ring covers 1.5 to 4.5 points from the
    // frame and leaves a narrow gap next to the page.
    painter.drawPath(pv::shape::rounded(frame.adjusted(-kRing, -kRing, kRing, kRing), kRadius + kRing));
    const QPointF dot = frame.topRight() + QPointF(kDotShift, -kDotShift);
    painter.setPen(QPen(kDotEdge, 2));
    painter.setBrush(Palette::emberTop);
    painter.drawEllipse(dot, kDot / 2, kDot / 2);
    painter.setBrush(Qt::NoBrush);
}

void PdfPageCell::paintPage(QPainter &painter, qreal ratio) const
{
    const QRectF frame = frameRect();
    paintCard(painter, frame, ratio);
    const QMargins margins = bleed();
    const QSizeF number = m_number.size();
    // The number is centred in the column, not in the frame, but follows the frame's bottom edge,
    // so it moves up under a turned page.
    painter.drawStaticText(QPointF(margins.left() + (columnWidth - number.width()) / 2,
                                   frame.bottom() + kLabelGap + (kLabelHeight - number.height()) / 2),
                           m_number);
}

void PdfPageCell::paintEvent(QPaintEvent *)
{
    // The card and the number lie on the grid (paintPage); the cell adds only what marks it.
    const bool focused = hasFocus() && !m_selected;
    if (!m_selected && !focused && !m_targeted)
        return;
    QPainter painter(this);
    const QRectF frame = frameRect();
    painter.setRenderHint(QPainter::Antialiasing);
    paintMarks(painter, frame);
    if (focused) {
        painter.setPen(QPen(pv::color(this, Palette::fg2), 1, Qt::DashLine));
        painter.drawPath(pv::shape::rounded(frame.adjusted(-2, -2, 2, 2), kRadius + 2));
    }
    if (m_targeted) {
        const QRectF marker(frame.left() - 10, frame.top(), 4, longSide);
        painter.setPen(Qt::NoPen);
        // The three halos overlap, so the glow is strongest next to the marker and fades outwards
        // at 2, 4 and 6 points.
        for (int glow = 3; glow >= 1; --glow) {
            QColor halo = Palette::emberTop;
            halo.setAlphaF(0.7 * 0.25);
            painter.setBrush(halo);
            painter.drawPath(pv::shape::capsule(marker.adjusted(-2 * glow, -2 * glow, 2 * glow, 2 * glow)));
        }
        painter.setBrush(Palette::emberTop);
        painter.drawPath(pv::shape::capsule(marker));
    }
}

QPixmap PdfPageCell::dragPreview() const
{
    const QRectF frame = frameRect();
    const qreal ratio = devicePixelRatioF();
    // The area leaves 4 points for the ring on every side and another 18 at the top and right for
    // the dot.
    const QRectF area = frame.adjusted(-kRing - 1, -kRing - 1 - kDot, kRing + 1 + kDot, kRing + 1);
    QPixmap full(area.size().toSize() * ratio);
    full.setDevicePixelRatio(ratio);
    full.fill(Qt::transparent);
    {
        QPainter painter(&full);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        paintCard(painter, frame, ratio);
        paintMarks(painter, frame);
    }
    // The 80 points are the page's frame; the marks come on top. Upright, the scale is 80 / 104,
    // so the area of 130 × 164 points becomes about 100 × 126.
    const double scale = 80.0 / frame.width();
    QPixmap preview = full.scaled((QSizeF(full.size()) * scale).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview.setDevicePixelRatio(ratio);
    return preview;
}

QMimeData *PdfPageCell::dragData(const QUuid &page)
{
    auto *data = new QMimeData;
    data->setText(page.toString(QUuid::WithoutBraces));
    return data;
}

std::optional<QUuid> PdfPageCell::droppedPage(const QMimeData *data)
{
    if (!data || !data->hasText())
        return std::nullopt;
    const QString first = data->text().section(u'\n', 0, 0).trimmed();
    const QUuid page = QUuid::fromString(first);
    // Text that is not a UUID parses to the null UUID, so foreign text drags are turned away here.
    if (page.isNull())
        return std::nullopt;
    return page;
}

void PdfPageCell::mousePressEvent(QMouseEvent *event)
{
    // A press only remembers its place. Selecting waits for the release, so starting a drag does
    // not change the selection.
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void PdfPageCell::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Forgetting the press keeps further moves from starting a second drag and a later release
    // from counting as a click.
    m_pressedAt.reset();
    auto *drag = new QDrag(this);
    drag->setMimeData(dragData(m_ref.id));
    const QPixmap preview = dragPreview();
    drag->setPixmap(preview);
    drag->setHotSpot(QPoint(int(preview.deviceIndependentSize().width() / 2), int(preview.deviceIndependentSize().height() / 2)));
    // `exec` runs its own event loop until the drag ends, and the drop may rearrange the pages
    // meanwhile, so nothing of the cell is used after it.
    drag->exec(Qt::MoveAction);
}

void PdfPageCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressedAt) {
        m_pressedAt.reset();
        click(event->modifiers());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PdfPageCell::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        click(event->modifiers());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PdfPageCell::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pdfPageCell.menu"));
    // `popup` returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    PdfPagesModel &model = m_model;
    // The handlers work with a copy of the page's id, so they act on the page clicked even if the
    // cell is given another one while the menu is open.
    const QUuid page = m_ref.id;
    // A menu command acts on the page right-clicked, or on the whole selection when the page is in it.
    menu->addAction(QStringLiteral("Rotate Right"), this, [&model, page] {
        model.selectIfNeeded(page);
        model.rotate(90);
    });
    menu->addAction(QStringLiteral("Rotate Left"), this, [&model, page] {
        model.selectIfNeeded(page);
        model.rotate(-90);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete"), this, [&model, page] {
        model.selectIfNeeded(page);
        model.deleteSelected();
    });
    menu->popup(event->globalPos());
}

void PdfPageCell::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPage(event->mimeData())) {
        event->ignore();
        return;
    }
    // Move is the only action a cell's drag offers, so the target settles on it explicitly.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setTargeted(true);
}

void PdfPageCell::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedPage(event->mimeData())) {
        event->ignore();
        return;
    }
    // Each move is answered by the same test as the entry; the marker is already showing.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PdfPageCell::dragLeaveEvent(QDragLeaveEvent *)
{
    setTargeted(false);
}

void PdfPageCell::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the marker is removed here, before the model
    // moves anything.
    setTargeted(false);
    const std::optional<QUuid> dragged = droppedPage(event->mimeData());
    if (!dragged) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The model moves only pages it holds: a UUID that names none changes nothing.
    m_model.drop(*dragged, m_ref.id, m_docID);
}

void PdfPageCell::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    // The mask has to grow before the marker can show, and shrinks again afterwards to give the
    // space back to the neighbouring cells.
    refreshShape();
    update();
}

void PdfPageCell::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The dashed focus outline depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void PdfPageCell::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
