/*
 * Lays out a card with a symbol, two texts and two buttons, and paints its own glass background
 * and border. Clicks go straight to the two callbacks given to the constructor; the card does not
 * hide itself afterwards, so that is left to its owner. Its height depends on its width through
 * the layout, and its shadow is kept up from the widget's own event stream.
 */
#include "UI/Shell/FileManagerTipBanner.h"

#include "UI/QuickActions/HUDText.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/GlassPixmaps.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

// The shadow, the fill and the border all read this one spec, so their corners stay in agreement
// when it changes.
const pv::GlassSpec cardSpec{pv::GlassSpec::Shape::rounded, 14, true, false};

} // namespace

FileManagerTipBanner::FileManagerTipBanner(std::function<void()> onEnable, std::function<void()> onDismiss,
                                           QWidget *parent)
    : QWidget(parent), m_shadow(cardSpec)
{
    setObjectName(QStringLiteral("fileManagerTipBanner"));
    setMaximumWidth(maxWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    auto *symbol = new pv::SymbolView(QStringLiteral("contextualmenu.and.cursorarrow"), 20,
                                      pv::Dyn{Palette::accent, Palette::accent}, this);
    symbol->setAccessibleName(QString());
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = HUDText::label(QStringLiteral("Get Pellovane in your right-click menu"), TypeToken::bodyEmphasis,
                                 QStringLiteral("fileManagerTipBanner.title"), this);
    // Ignoring the horizontal size hint keeps long text from widening the card; the texts take
    // what the symbol and buttons leave, through the stretch of 1 given to their column.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *line = HUDText::label(QStringLiteral("Compress, convert or add subtitles straight from Files."),
                                TypeToken::secondary, QStringLiteral("fileManagerTipBanner.line"), this);
    line->setMaxLines(0);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    m_enable = new QPushButton(QStringLiteral("Enable"), this);
    m_enable->setObjectName(QStringLiteral("fileManagerTipBanner.enable"));
    m_enable->setProperty("pvKind", QStringLiteral("prominent"));
    m_enable->setAutoDefault(false);
    row->addWidget(m_enable, 0, Qt::AlignVCenter);

    m_dismiss = new pv::Button(this);
    m_dismiss->setObjectName(QStringLiteral("fileManagerTipBanner.dismiss"));
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    m_dismiss->setToolTip(QStringLiteral("Dismiss"));
    m_dismiss->setCursor(Qt::PointingHandCursor);
    // The button gets its face from a child symbol in a layout of its own, so its size follows the
    // 16-point symbol plus a margin of 2 on each side.
    auto *closeRow = new QHBoxLayout(m_dismiss);
    closeRow->setContentsMargins(2, 2, 2, 2);
    auto *close = new pv::SymbolView(QStringLiteral("xmark.circle.fill"), 16, Palette::secondaryLabel, m_dismiss);
    close->setAccessibleName(QString());
    closeRow->addWidget(close);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);

    // Either callback may be empty, and calling an empty std::function would throw, hence the
    // test. Each lambda holds its own copy, which lives as long as the connection.
    connect(m_enable, &QPushButton::clicked, this, [onEnable] {
        if (onEnable)
            onEnable();
    });
    connect(m_dismiss, &QAbstractButton::clicked, this, [onDismiss] {
        if (onDismiss)
            onDismiss();
    });
}

int FileManagerTipBanner::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void FileManagerTipBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    pv::paintCachedGlassFill(painter, pv::GlassContext::of(this), rect(), cardSpec);
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the path is inset by half of that: on a 520-wide
    // card it runs from 0.5 to 519.5 and the stroke covers 0 to 520 without being cut off. The
    // radius shrinks by the same 0.5 to keep the corners concentric with the fill.
    painter.drawPath(pv::shape::rounded(area.adjusted(0.5, 0.5, -0.5, -0.5), cardSpec.radius - 0.5));
}

bool FileManagerTipBanner::event(QEvent *event)
{
    // The base class goes first, so the shadow sees the widget after it has reacted to the event.
    // The base's result is returned, so the shadow has no say in whether the event counts as
    // handled.
    const bool handled = QWidget::event(event);
    m_shadow.cardEvent(*this, *event);
    return handled;
}
