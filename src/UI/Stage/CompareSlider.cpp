/*
 * Shows two pictures of one subject on top of each other, with a divider that uncovers more of one
 * or the other, and builds the result view around that comparison. Mouse and keys both go through
 * setSplit(), which stores a fraction from 0 to 1 and calls relayout(); relayout() derives the
 * whole geometry from that fraction, the aspect and the widget's size. CompareResult supplies
 * factories for the two sides, made from ready images or from thumbnails, and puts a headline,
 * actions and optional follow-ups underneath.
 */
#include "UI/Stage/CompareSlider.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Stage/KeepGoingRow.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/ResultActions.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/CardShadow.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by the area, the pictures and the checkerboard, so that their rounded corners coincide.
constexpr double radius = 24;

/// A ready-made picture stretched over the widget, smoothed or with its pixels as blocks.
class ImageView final : public QWidget {
public:
    ImageView(QImage image, bool smooth, QWidget *parent) : QWidget(parent), m_image(std::move(image)), m_smooth(smooth)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
        painter.setClipPath(pv::shape::rounded(rect(), radius));
        painter.drawImage(QRectF(rect()), m_image);
    }

private:
    QImage m_image;
    bool m_smooth;
};

} // namespace

/// The compared area: takes the clicks and drags that move the divider.
class CompareSlider::Area final : public QWidget {
public:
    // Created before the two sides, chips and handle, which are its children and are placed in its
    // coordinates.
    Area(CompareSlider *slider)
        : QWidget(slider), m_slider(slider), m_shadow(pv::GlassSpec{pv::GlassSpec::Shape::rounded, radius, true, false})
    {
        setObjectName(QStringLiteral("compareSlider.area"));
        setCursor(Qt::SizeHorCursor);
    }

protected:
    bool event(QEvent *event) override
    {
        // The widget handles the event first, so the shadow reacts to the state that results from
        // it.
        const bool handled = QWidget::event(event);
        m_shadow.cardEvent(*this, *event);
        return handled;
    }
    void mousePressEvent(QMouseEvent *event) override { follow(event); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // A move counts only as part of a drag with the left button held.
        if (event->buttons() & Qt::LeftButton)
            follow(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(rect(), radius), QColor(0, 0, 0, 40));
    }

private:
    void follow(QMouseEvent *event)
    {
        // A drag can leave the area, giving a fraction below 0 or above 1, which setSplit()
        // clamps: x -10 on a width of 200 is -0.05 and becomes 0. The width check avoids dividing
        // by zero.
        if (width() > 0)
            m_slider->setSplit(event->position().x() / width());
        event->accept();
    }
    CompareSlider *m_slider;
    pv::ShadowCaster m_shadow;
};

/// The white divider line and its round grip.
class CompareSlider::Handle final : public QWidget {
public:
    explicit Handle(QWidget *parent) : QWidget(parent)
    {
        // The grip is only a picture: presses on it go through to the area, which moves the
        // divider.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The line sits in the middle of the widget, so relayout() places the handle half its
        // width left of the divider.
        const double x = width() / 2.0;
        painter.fillRect(QRectF(x - 1, 0, 2, height()), Qt::white);
        const QRectF grip(x - 17, height() / 2.0 - 17, 34, 34);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawEllipse(grip.translated(0, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(grip);
        StagePaint::paintGlyph(painter, StagePaint::Glyph::leftRight, grip.adjusted(9, 9, -9, -9), Palette::emberBottom);
    }
};

// The aspect must be finite and positive because relayout() divides by it; anything else falls
// back to 4:3. The factories are called here, with the area as parent.
CompareSlider::CompareSlider(double aspect, std::function<void()> onRemove, const pv::Factory &before,
                             const pv::Factory &after, QWidget *parent)
    : QWidget(parent), m_aspect(std::isfinite(aspect) && aspect > 0 ? aspect : 4.0 / 3.0), m_area(new Area(this))
{
    setObjectName(QStringLiteral("compareSlider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Before and after"));
    // A missing factory gives an empty widget, so relayout() needs no null checks. The after side
    // is made first because later siblings stack higher, and the before side has to cover it.
    m_after = after ? after(m_area) : new QWidget(m_area);
    m_before = before ? before(m_area) : new QWidget(m_area);
    // Without this the pictures would take the presses meant for the area beneath them.
    for (QWidget *side : {m_after, m_before})
        side->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_beforeChip = new PreviewChip(QStringLiteral("Before"), m_area);
    m_afterChip = new PreviewChip(QStringLiteral("After"), m_area);
    m_handle = new Handle(m_area);
    if (onRemove) {
        m_remove = new RemoveButton(std::move(onRemove), m_area);
        m_remove->setObjectName(QStringLiteral("compareSlider.remove"));
    }
    relayout();
}

void CompareSlider::setSplit(double split)
{
    // Tested before the clamp, since std::clamp lets a NaN through. The split then stays as it
    // was.
    if (!std::isfinite(split))
        return;
    m_split = std::clamp(split, 0.0, 1.0);
    setAccessibleDescription(valueText());
    relayout();
}

QRect CompareSlider::area() const { return m_area->geometry(); }

QString CompareSlider::valueText() const
{
    // Truncates, so 0.999 reads as 99% and 100% appears only with the divider fully right.
    return QString::number(int(m_split * 100)) + QStringLiteral("% showing the original");
}

void CompareSlider::resizeEvent(QResizeEvent *) { relayout(); }

void CompareSlider::keyPressEvent(QKeyEvent *event)
{
    // Steps of a tenth; setSplit() stops them at the ends, so 0.95 goes to 1. Other keys go to the
    // base class, which lets them travel on to the parent.
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        setSplit(m_split + 0.1);
    else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        setSplit(m_split - 0.1);
    else
        QWidget::keyPressEvent(event);
}

void CompareSlider::relayout()
{
    const QSizeF room(std::min(width(), maxWidth), std::min(height(), maxHeight));
    // Fits the box by width first, then by height if that is too tall. In a room of 800 x 450 with
    // aspect 4:3, 800 x 600 doesn't fit, so the box becomes 600 x 450.
    QSizeF box(room.width(), room.width() / m_aspect);
    if (box.height() > room.height())
        box = QSizeF(room.height() * m_aspect, room.height());
    const QRect areaRect = QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box).toRect();
    m_area->setGeometry(areaRect);
    const QRect inner = m_area->rect();
    // Both sides get the full area, so their pictures line up at any split; moving the divider
    // changes only the mask.
    m_after->setGeometry(inner);
    m_before->setGeometry(inner);
    const int divider = int(std::lround(inner.width() * m_split));
    m_before->setMask(QRegion(0, 0, std::max(divider, 0), inner.height()));
    // Qt treats an empty mask as no mask, so at divider 0 the before side has to be hidden or it
    // would cover everything.
    m_before->setVisible(divider > 0);
    // Sized before they are moved, as their positions are measured from their own width and
    // height.
    for (PreviewChip *chip : {m_beforeChip, m_afterChip})
        chip->resize(chip->sizeHint());
    m_beforeChip->move(14, inner.height() - 14 - m_beforeChip->height());
    m_afterChip->move(inner.width() - 14 - m_afterChip->width(), inner.height() - 14 - m_afterChip->height());
    // Each chip goes away when its side gets narrow; between 0.15 and 0.85 both show.
    m_beforeChip->setVisible(m_split > 0.15);
    m_afterChip->setVisible(m_split < 0.85);
    m_handle->setGeometry(divider - m_handle->width() / 2, 0, m_handle->width(), inner.height());
    m_handle->raise();
    if (m_remove) {
        m_remove->resize(m_remove->sizeHint());
        m_remove->move(inner.width() - 14 - m_remove->width(), 14);
        // Raised after the handle, so the divider doesn't paint over the button near the right
        // edge.
        m_remove->raise();
    }
}

void Checkerboard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(pv::shape::rounded(rect(), m_cornerRadius));
    }
    // The light colour fills everything, so the loop has to draw only every other tile.
    painter.fillRect(rect(), QColor::fromRgbF(0.92f, 0.92f, 0.92f));
    const QColor dark = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    // The inclusive bound covers a partial last tile: a height of 30 gives rows 0 to 2, reaching
    // 36.
    for (int r = 0; r <= height() / 12; ++r)
        for (int c = 0; c <= width() / 12; ++c)
            if ((r + c) % 2 == 0)
                painter.fillRect(c * 12, r * 12, 12, 12, dark);
}

double CompareResult::aspect(const Spec &spec)
{
    // The finished picture decides before the source does. The cast keeps the division from being
    // a whole-number one: 300 x 200 gives 1.5, not 1.
    if (spec.images && spec.images->after.height() > 0)
        return double(spec.images->after.width()) / spec.images->after.height();
    if (spec.source.pixelSize && spec.source.pixelSize->width() > 0 && spec.source.pixelSize->height() > 0)
        return spec.source.pixelSize->width() / spec.source.pixelSize->height();
    return 4.0 / 3.0;
}

CompareResult::CompareResult(StageServices services, Spec spec, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("compareResult"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(18);

    // The before picture is stretched without smoothing, so its pixels show as blocks, while the
    // after picture is smoothed.
    const auto before = [services, spec](QWidget *parent) -> QWidget * {
        if (spec.images)
            return new ImageView(spec.images->before, false, parent);
        return new MediaThumbnail(services.thumbnails,
                                  {spec.source.url, spec.source.kind, radius, MediaThumbnail::ContentMode::fill,
                                   Qt::AlignCenter, 1200},
                                  parent);
    };
    const auto after = [services, spec](QWidget *parent) -> QWidget * {
        if (spec.images)
            return new ImageView(spec.images->after, true, parent);
        auto *stack = new QWidget(parent);
        auto *grid = new QGridLayout(stack);
        grid->setContentsMargins(0, 0, 0, 0);
        // Shares the grid cell with the thumbnail and is added first, so it lies beneath and shows
        // through the transparent parts.
        if (spec.transparent)
            grid->addWidget(new Checkerboard(radius, stack), 0, 0);
        grid->addWidget(new MediaThumbnail(services.thumbnails,
                                           {spec.output.outputURL, FileKind::image, radius,
                                            spec.transparent ? MediaThumbnail::ContentMode::fit
                                                             : MediaThumbnail::ContentMode::fill,
                                            Qt::AlignCenter, 1200},
                                           stack),
                        0, 0);
        return stack;
    };
    // No remove handler is passed, so the slider has no remove button here. Its stretch of 1 gives
    // it the column's spare height.
    m_slider = new CompareSlider(aspect(spec), {}, before, after, this);
    column->addWidget(m_slider, 1);

    auto *headline = new QHBoxLayout;
    headline->setSpacing(8);
    headline->addStretch(1);
    headline->addWidget(new pv::SymbolView(QStringLiteral("checkmark.circle.fill"), 16, Palette::ember, this));
    auto *check = new pv::Label(spec.headline, pv::TypeToken::title2, this);
    check->setObjectName(QStringLiteral("compareResult.headline"));
    check->setColor(Palette::fg);
    headline->addWidget(check);
    headline->addStretch(1);
    column->addLayout(headline);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    actions->addWidget(new DragOutFile(services, spec.output, spec.source, this));
    // Copied because the click comes after this constructor has returned and its spec is gone. The
    // desktop is captured by reference and must outlive the button.
    const QUrl url = spec.output.outputURL;
    pv::Desktop &desktop = services.desktop;
    auto *show = new ResultAction(QStringLiteral("Show in Files"), QStringLiteral("folder"), true,
                                  [&desktop, url] { desktop.reveal({url}); }, this);
    show->setObjectName(QStringLiteral("compareResult.show"));
    actions->addWidget(show);
    actions->addWidget(new ShareResultButton(desktop, url, this));
    actions->addStretch(1);
    column->addLayout(actions);

    if (!spec.keepGoing.isEmpty())
        column->addWidget(new KeepGoingRow(spec.keepGoing, spec.onKeepGoing, this), 0, Qt::AlignHCenter);
}
