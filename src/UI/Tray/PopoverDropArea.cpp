/*
 * Paints the popover's drop well and decides which drags it takes. Enter, move and drop each test
 * the MIME data for a local file, and an accepted drop ends in dropped(). The highlight is one
 * flag, changed through setTargeted(), which repaints the well and tells listeners; enter turns it
 * on, leave and drop turn it off.
 */
#include "UI/Tray/PopoverDropArea.h"

#include "UI/QuickActions/HUDText.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const pv::Dyn card{pv::white(0.08), pv::white(0.7)};

// One local file among the URLs is enough, so a mixed drag of a web link and a file is taken.
// Missing data or data without URLs is refused.
bool carriesLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

PopoverDropArea::PopoverDropArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("menuBarPopover.dropArea"));
    setAcceptDrops(true);
    setFixedHeight(height);
    setAccessibleName(QStringLiteral("Drop files here, or onto the Pellovane window"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignCenter);
    auto *arrow = new pv::SymbolView(QStringLiteral("arrow.down.to.line"), 20,
                                     pv::Dyn{Palette::emberBottom, Palette::emberBottom}, this);
    arrow->setAccessibleName(QString());
    auto *title = new pv::Label(QStringLiteral("Drop files here"), pv::TypeToken::title2, this);
    title->setFontOverride(14, QFont::DemiBold);
    title->setColor(Palette::fg);
    auto *line = new pv::Label(QStringLiteral("or onto the Pellovane window"), pv::TypeToken::body, this);
    line->setColor(Palette::fg2);
    for (QWidget *part : std::initializer_list<QWidget *>{arrow, title, line})
        column->addWidget(part, 0, Qt::AlignHCenter);
}

void PopoverDropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    painter.fillPath(pv::shape::rounded(area, 15), pv::color(this, m_targeted ? Palette::emberFill : card));
    const double stroke = m_targeted ? 1.5 : 0.5;
    painter.setPen(QPen(pv::color(this, m_targeted ? Palette::ember : Palette::glassLine), stroke));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the outline moves in by half its width to stay inside the
    // widget: at 1.5 the inset is 0.75 and the radius 14.25, which keeps the curve parallel to the
    // fill's edge.
    const double half = stroke / 2;
    painter.drawPath(pv::shape::rounded(area.adjusted(half, half, -half, -half), 15 - half));
}

void PopoverDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (!carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void PopoverDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PopoverDropArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void PopoverDropArea::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, before the test that
    // may return early.
    setTargeted(false);
    if (!carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The whole list goes out, including any URLs that are not local files.
    Q_EMIT dropped(event->mimeData()->urls());
}

void PopoverDropArea::setTargeted(bool targeted)
{
    // Repeated values stop here, so targetedChanged() marks real changes. The flag is set before
    // the signal, so a slot reading isTargeted() sees the new value.
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
    Q_EMIT targetedChanged(targeted);
}
