/*
 * Builds the buttons and the drag tile that hand a finished file over to the desktop. ResultAction
 * sizes itself to its title and does its own painting; ShareResultButton wraps one and opens a new
 * menu at each click. DragOutFile is armed by a left press, measures later moves from that point
 * and then starts the desktop's drag. The widgets only pass the output's URL on.
 */
#include "UI/Stage/ResultActions.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Used both to measure the title and to draw it; with two different fonts the fixed width would no
// longer fit.
QFont actionFont() { return StagePaint::font(13.5, QFont::DemiBold); }

} // namespace

ResultAction::ResultAction(const QString &title, const QString &symbol, bool primary, std::function<void()> action,
                           QWidget *parent)
    : pv::Button(parent), m_title(title), m_symbol(symbol), m_primary(primary)
{
    setObjectName(QStringLiteral("resultAction"));
    setAccessibleName(title);
    setRadius(14);
    setCursor(Qt::PointingHandCursor);
    // An 18 px margin, the 14 px symbol, an 8 px gap, the title and another 18 px: a title 80.3 px
    // wide gives 81 + 58 = 139. paintEvent repeats these offsets, so change them together.
    const int width = int(std::ceil(QFontMetricsF(actionFont()).horizontalAdvance(title))) + 14 + 8 + 36;
    setFixedSize(width, 42);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void ResultAction::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = pv::isDark(this);
    if (m_primary)
        painter.fillPath(pv::shape::rounded(rect(), 14), Qt::white);
    else
        pv::paintGlass(painter, this, rect(), pv::GlassSpec{pv::GlassSpec::Shape::rounded, 14, false, false});
    // The white fill is the same in light and dark, so its ink is fixed as well; on glass the ink
    // follows the theme.
    const QColor ink = m_primary ? Palette::selFg : Palette::fg.pick(dark);
    painter.drawPixmap(QPointF(18, (height() - 14) / 2.0),
                       pv::symbolPixmap(m_symbol, 14, ink, devicePixelRatioF()));
    painter.setFont(actionFont());
    painter.setPen(ink);
    painter.drawText(QRectF(18 + 14 + 8, 0, width() - 40, height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

ShareResultButton::ShareResultButton(pv::Desktop &desktop, const QUrl &url, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_url(url)
{
    setObjectName(QStringLiteral("shareResultButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new ResultAction(QStringLiteral("Share"), QStringLiteral("square.and.arrow.up"), false,
                                [this] { buildMenu()->popup(m_button->mapToGlobal(QPoint(0, m_button->height()))); },
                                this);
    m_button->setObjectName(QStringLiteral("shareResultButton.button"));
    layout->addWidget(m_button);
}

QMenu *ShareResultButton::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("shareResultButton.menu"));
    // popup() does not wait for the menu, so the menu frees itself on closing; otherwise each
    // click would leave another child on the button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Copy"), this, [this] { m_desktop.copyFiles({m_url}); });
    if (m_desktop.canSendByEmail())
        menu->addAction(QStringLiteral("Send by email…"), this, [this] { m_desktop.sendByEmail(m_url); });
    return menu;
}

DragOutFile::DragOutFile(StageServices services, FileResult result, FileItem source, QWidget *parent)
    : QWidget(parent), m_services(services), m_result(std::move(result))
{
    setObjectName(QStringLiteral("dragOutFile"));
    setFixedWidth(tileWidth);
    setCursor(Qt::OpenHandCursor);
    // Read from m_result, since the parameter has already been moved from.
    const QString name = QFileInfo(m_result.outputURL.toLocalFile()).fileName();
    pv::setPlainToolTip(this, QStringLiteral("Drag the file anywhere"));
    setAccessibleName(name + QStringLiteral(". Drag it into another app."));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(12);
    auto *thumbs = new QWidget(this);
    thumbs->setFixedSize(58, 38);
    thumbs->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both pictures fill the same rectangle and a later sibling lies on top, so the output covers
    // the source. Both use the source's kind.
    for (const QUrl &url : {source.url, m_result.outputURL}) {
        auto *thumb = new MediaThumbnail(services.thumbnails,
                                         {url, source.kind, 8, MediaThumbnail::ContentMode::fill, Qt::AlignCenter, 160},
                                         thumbs);
        thumb->setGeometry(0, 0, 58, 38);
    }
    row->addWidget(thumbs);
    auto *text = new QVBoxLayout;
    text->setSpacing(1);
    auto *nameLabel = new pv::Label(name, pv::TypeToken::bodyStrong, this);
    nameLabel->setObjectName(QStringLiteral("dragOutFile.name"));
    nameLabel->setElide(Qt::ElideMiddle);
    // A long name must not ask for more width than the fixed tile has; eliding in the middle keeps
    // its start and its extension readable.
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(nameLabel);
    text->addWidget(new pv::Label(QStringLiteral("Drag it straight into WhatsApp, Mail or Slack"),
                                  pv::TypeToken::caption, this));
    row->addLayout(text, 1);
    row->addSpacing(12);
    auto *grip = new QWidget(this);
    // Only reserves the space: paintEvent draws the glyph here, at x = 400 - 16 - 14 = 370, so the
    // row's right margin and that sum must agree.
    grip->setFixedSize(14, 14);
    grip->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(grip);
    grip->setObjectName(QStringLiteral("dragOutFile.grip"));
}

void DragOutFile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintGlass(painter, this, rect(), pv::GlassSpec{pv::GlassSpec::Shape::rounded, 18, false, false});
    const QRectF grip(width() - 16 - 14, (height() - 14) / 2.0, 14, 14);
    StagePaint::paintGlyph(painter, StagePaint::Glyph::grip, grip, Palette::fg3.pick(pv::isDark(this)));
}

void DragOutFile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The corners outside the rounding belong to the widget but not to the visible tile, so a
    // press there arms nothing.
    m_pressed = pv::shape::rounded(rect(), 18).contains(event->position());
    m_pressAt = event->position().toPoint();
}

void DragOutFile::mouseMoveEvent(QMouseEvent *event)
{
    // No release handler clears m_pressed, so the button must also still be held.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the call, so one press starts at most one drag. The grabbed tile serves as
    // the drag's picture.
    m_pressed = false;
    m_services.desktop.dragFiles(this, {m_result.outputURL}, grab());
}
