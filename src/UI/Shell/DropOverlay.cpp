/*
 * Shows the outcome of a drop as a panel whose content and visibility are driven separately.
 * `setDrag` stores the summary, discards the old content and builds the accepting or refusing
 * column; `paintEvent` picks its tint from the same stored summary. `setShown` records the target
 * and starts an animation whose steps go through `applyOpacity`, the one place that changes
 * `m_opacity`, hides the widget and creates or removes the opacity effect. Content can therefore
 * be replaced in the middle of a fade.
 */
#include "UI/Shell/DropOverlay.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "UI/Shell/FannedStack.h"
#include "UI/Shell/LikelyTools.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

/// One likely tool: its symbol and name on an inset glass capsule.
class ToolChip final : public QWidget {
public:
    ToolChip(const Tool &tool, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropOverlay.chip"));
        setFixedHeight(28);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(6);
        row->addWidget(new pv::SymbolView(tool.symbol, 12, Palette::fg, this), 0, Qt::AlignVCenter);
        auto *name = new pv::Label(tool.name, pv::TypeToken::smallStrong, this);
        name->setObjectName(QStringLiteral("dropOverlay.chipName"));
        name->setColor(Palette::fg);
        row->addWidget(name, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::capsule(QRectF(rect())));
    }
};

/// A "no entry" sign: a ring crossed by a diagonal bar, `side` square, in `fg3`.
class NoEntrySign final : public QWidget {
public:
    NoEntrySign(int side, QWidget *parent) : QWidget(parent) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the ring is pulled in by half the stroke to keep its
        // outer edge inside the widget: at side 34 the stroke is 3.06 and the ring moves in by
        // 1.53.
        const double stroke = width() * 0.09;
        const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setPen(QPen(pv::color(this, Palette::fg3), stroke, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        // Puts the bar's ends on the ring: a circle of radius r meets its square's diagonal r × (1
        // − 0.7071) in from the sides, 0.7071 being cos 45°. At side 34 the ring is 30.94 wide and
        // the inset about 4.53.
        const double inset = ring.width() * (1 - 0.7071) / 2;
        painter.drawLine(ring.topLeft() + QPointF(inset, inset), ring.bottomRight() - QPointF(inset, inset));
    }
};

} // namespace

DropOverlay::DropOverlay(ThumbnailCache &cache, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("dropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Must exist before `setDrag` runs, which adds the content to `layout()`.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A default drag has nothing acceptable, so the refusing content is in place until the first
    // real drag, and `m_content` is set from here on.
    setDrag({});
    // Faded out from the start, so that the first drag fades it in as well.
    m_animator->jump(QStringLiteral("opacity"), 0.0, [this](const QVariant &value) { applyOpacity(value.toDouble()); });
}

void DropOverlay::setShown(bool shown)
{
    // Set before `applyOpacity` runs: with `m_shown` still false, a hidden overlay would count as
    // gone there and get no effect before `show()`.
    m_shown = shown;
    if (shown && isHidden()) {
        // Faded before it shows, so that no frame shows it at full strength.
        applyOpacity(m_opacity);
        show();
    }
    // Fading out only lowers the opacity here; `applyOpacity` hides the widget once it reaches 0.
    m_animator->animate(QStringLiteral("opacity"), shown ? 1.0 : 0.0, pv::Motion::snappy,
                        [this](const QVariant &value) { applyOpacity(value.toDouble()); });
}

void DropOverlay::applyOpacity(double opacity)
{
    // The spring passes its end a little: what is drawn stays within 0 and 1.
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    // Opacity 0 means the end only when fading out, since a fade-in starts there too. `isHidden()`
    // covers a spring that swings back above 0 after the overlay was hidden: at 0.01, say, it
    // stays hidden and no new effect is made.
    const bool gone = !m_shown && (m_opacity <= 0 || isHidden());
    if (gone)
        hide();
    // The effect renders the whole overlay again on every repaint: only while it fades.
    if (m_opacity < 1 && !gone) {
        if (!m_fade) {
            m_fade = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_fade);
        }
        m_fade->setOpacity(m_opacity);
    } else if (m_fade) {
        setGraphicsEffect(nullptr); // deletes it
        // Without this the next fade would set the opacity of a deleted effect.
        m_fade = nullptr;
    }
}

QString DropOverlay::headline(const Drag &drag)
{
    // `kindDescription` is not read without a dominant kind, so it may be empty then.
    if (!drag.dominantKind)
        return QStringLiteral("Drop to open");
    return QStringLiteral("Drop to see what you can do with %1").arg(drag.kindDescription);
}

QString DropOverlay::refusal(const std::optional<QString> &extension)
{
    if (!extension)
        return QStringLiteral("Pellovane can't open these files yet");
    // The dot comes from this text, so the extension is passed without one: "ttf" reads as ".ttf".
    return QStringLiteral("Pellovane can't open .%1 files yet").arg(*extension);
}

QString DropOverlay::reassurance()
{
    return QStringLiteral("Pellovane picks the tools that fit. Your originals are never changed.");
}

void DropOverlay::setDrag(const Drag &drag)
{
    m_drag = drag;
    // The old content is hidden at once, which frees its space in the layout, because
    // `deleteLater` deletes it only when control is back in the event loop. Until then both
    // columns would otherwise share the overlay.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = m_drag.hasAcceptable ? buildAccepting() : buildRefusing();
    // Every part lets the pointer through to what lies beneath.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *child : m_content->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layout also shows the new content when the overlay is already visible; Qt does not show
    // a child by itself when it is created under a visible parent.
    layout()->addWidget(m_content);
    // The tint and border painted by the overlay depend on `m_drag` too.
    update();
}

QWidget *DropOverlay::buildAccepting()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("dropOverlay.accepting"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch();

    // Only the stack falls back to video when no kind is known; the headline and `likelyTools`
    // still get the empty kind.
    const FileKind kind = m_drag.dominantKind.value_or(FileKind::video);
    auto *stack = new FannedStack(m_cache, m_drag.previewUrls, kind, m_drag.totalAcceptable, content);
    stack->setAccessibleName({});
    column->addWidget(stack, 0, Qt::AlignHCenter);

    // The stack already keeps `overhang` (16) free below its frame, so 10 more puts the headline
    // 26 under the frame itself.
    column->addSpacing(26 - FannedStack::overhang);
    auto *title = new pv::Label(headline(m_drag), pv::TypeToken::display, content);
    title->setObjectName(QStringLiteral("dropOverlay.headline"));
    title->setMaxLines(0);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setColor(Palette::fg);
    // Added without an alignment so that the label gets the column's full width; its own alignment
    // centres the text.
    column->addWidget(title);

    column->addSpacing(8);
    auto *line = new pv::Label(reassurance(), pv::TypeToken::body, content);
    line->setObjectName(QStringLiteral("dropOverlay.reassurance"));
    line->setMaxLines(0);
    line->setColor(Palette::fg2);
    column->addWidget(line, 0, Qt::AlignHCenter);

    const QList<Tool> tools = likelyTools(m_drag.dominantKind, m_drag.totalAcceptable);
    if (!tools.isEmpty()) {
        column->addSpacing(22);
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        chips->addStretch();
        for (const Tool &tool : tools)
            chips->addWidget(new ToolChip(tool, content), 0, Qt::AlignVCenter);
        chips->addStretch();
        column->addLayout(chips);
    }
    column->addStretch();

    QStringList names;
    for (const Tool &tool : tools)
        names.append(tool.name);
    // Headline, reassurance and tool names become one text on the overlay itself. Without tools
    // the last part is empty, and `trimmed` drops the space that `join` leaves before it.
    setAccessibleName(QStringList{title->text(), line->text(), names.join(QStringLiteral(", "))}.join(QLatin1Char(' ')).trimmed());
    return content;
}

QWidget *DropOverlay::buildRefusing()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("dropOverlay.refusing"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addStretch();
    column->addWidget(new NoEntrySign(34, content), 0, Qt::AlignHCenter);
    auto *text = new pv::Label(refusal(m_drag.unsupportedExtension), pv::TypeToken::title2, content);
    text->setObjectName(QStringLiteral("dropOverlay.refusal"));
    text->setColor(Palette::fg2);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
    setAccessibleName(text->text());
    return content;
}

void DropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    // The border's path lies 1 further in with radius 28 − 1 = 27, so its corners stay concentric
    // with the fill's.
    const QPainterPath shape = pv::shape::rounded(area, cornerRadius);
    // The border is 2 wide and drawn inside the shape.
    const QPainterPath edge = pv::shape::rounded(area.adjusted(1, 1, -1, -1), cornerRadius - 1);
    if (m_drag.hasAcceptable) {
        painter.fillPath(shape, withAlpha(Palette::emberTop, 0.12));
        painter.strokePath(edge, QPen(withAlpha(Palette::emberTop, 0.75), 2));
    } else {
        painter.fillPath(shape, pv::color(this, Palette::glass2));
        painter.strokePath(edge, QPen(pv::color(this, Palette::hair), 2));
    }
}
