/*
 * Renders one PDF page on a worker and paints it fitted above a row of page controls, with
 * translucent bars over the highlighted passages. setPage() and setHighlights() change the wanted
 * state and call render(), which drops the render in flight and starts another from copies of that
 * state. The result comes back with the page count, the image and the bars together, and refresh()
 * then brings the controls and the painting in line. Bars are kept as fractions of the page, so
 * resizing the panel needs no new render.
 */
#include "UI/Stage/ChatPagePanel.h"

#include "UI/AI/PageTextLocator.h"

#include "App/Background/BackgroundWork.h"
#include "App/Previews/PdfPageImage.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the worker hands back to the GUI thread: an image with its bars, or a failure text with a
// null image. The image being null is what makes the panel show the notice.
struct Rendered {
    QImage image;
    int pageCount = 0;
    int page = 1;
    QList<ChatPagePanel::Bar> bars;
    QString failure;
};

/// The boxes of one match joined into one rectangle per line. A box continues the line when it follows it in
/// the line's direction: across (its middle within the line's height, not before its left edge) or, for text
/// that runs down a turned page, down or up (its middle within the line's width, next to its end). A line of
/// one box may go either way; after that it keeps its direction.
QList<QRectF> lineRects(const QList<QRectF> &boxes)
{
    enum class Direction { either, across, down };
    QList<QRectF> lines;
    Direction direction = Direction::either;
    for (const QRectF &box : boxes) {
        if (box.isEmpty())
            continue;
        if (!lines.isEmpty()) {
            QRectF &line = lines.last();
            const QPointF middle = box.center();
            // The half unit of slack lets a box that starts a hair left of the line still join it.
            const bool across = middle.y() >= line.top() && middle.y() <= line.bottom() && box.left() >= line.left() - 0.5;
            // The longer side of the box serves as the largest gap allowed between it and either
            // end of a downward line.
            const double reach = std::max(box.height(), box.width());
            const bool down = middle.x() >= line.left() && middle.x() <= line.right() && box.top() <= line.bottom() + reach
                              && box.bottom() >= line.top() - reach;
            // Across is tried first, so a second box that passes both tests makes the line an
            // across one.
            if (across && direction != Direction::down) {
                line = line.united(box);
                direction = Direction::across;
                continue;
            }
            if (down && direction != Direction::across) {
                line = line.united(box);
                direction = Direction::down;
                continue;
            }
        }
        lines.append(box);
        direction = Direction::either;
    }
    return lines;
}

/// The bars of `highlights` on a page laid out as `layout`, in unit page coordinates, each grown a little
/// so the bar clears the glyphs.
QList<ChatPagePanel::Bar> barsFor(const PdfPageImage::PageText &layout, const QList<ChatHighlights::Highlight> &highlights)
{
    QList<ChatPagePanel::Bar> bars;
    // At least 1, so that a page without a size can't cause a division by zero below.
    const double width = std::max(1.0, layout.pageSize.width());
    const double height = std::max(1.0, layout.pageSize.height());
    for (const ChatHighlights::Highlight &highlight : highlights) {
        for (const PageTextLocator::Range &range : PageTextLocator::ranges(highlight.text, layout.text)) {
            // The boxes run parallel to the text, so a range found in the text picks out its boxes
            // by the same location and length.
            const QList<QRectF> boxes = layout.boxes.mid(range.location, range.length);
            for (const QRectF &line : lineRects(boxes)) {
                const QRectF unit(line.x() / width, line.y() / height, line.width() / width, line.height() / height);
                // On a page of 600 x 800, a line at (60, 80) sized 300 x 16 becomes (0.1, 0.1,
                // 0.5, 0.02) and is grown to (0.097, 0.098, 0.506, 0.024).
                bars.append({unit.adjusted(-0.003, -0.002, 0.003, 0.002), highlight.strong});
            }
        }
    }
    return bars;
}

// Independent of the panel's size: paintEvent() scales the finished image to the room it has.
const QSize renderBox(1200, 1600);

const QString cannotShow = QStringLiteral("This page can't be shown.");

/// Throws whatever opening or rendering throws; the panel's failure path logs it and says so.
Rendered renderPage(const QString &path, int page, const QList<ChatHighlights::Highlight> &highlights,
                    const CancelToken &cancel)
{
    // The page's text is asked for only when there are highlights to find in it.
    PdfPageImage::Page rendered = PdfPageImage::render(path, page, renderBox, !highlights.isEmpty(), cancel);
    Rendered result;
    result.pageCount = rendered.pageCount;
    // A locked document ends here with a notice of its own rather than as an error.
    if (rendered.locked) {
        result.failure = QStringLiteral("This PDF is locked.");
        return result;
    }
    result.page = rendered.page;
    result.image = std::move(rendered.image);
    if (!highlights.isEmpty())
        result.bars = barsFor(rendered.text, highlights);
    return result;
}

} // namespace

ChatPagePanel::ChatPagePanel(const QUrl &url, int page, QWidget *parent)
    : QWidget(parent), m_url(url), m_page(std::max(1, page)),
      m_work(new BackgroundWork(BackgroundWork::Lane::light, this))
{
    setObjectName(QStringLiteral("chatPagePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto *controls = new QHBoxLayout;
    controls->addStretch(1);
    m_previous = new QPushButton(QStringLiteral("‹"), this);
    m_previous->setObjectName(QStringLiteral("chatPagePanel.previous"));
    m_previous->setAccessibleName(QStringLiteral("Previous page"));
    m_counter = new pv::Label({}, pv::TypeToken::caption, this);
    m_counter->setObjectName(QStringLiteral("chatPagePanel.counter"));
    m_counter->setMonoDigits(true);
    m_next = new QPushButton(QStringLiteral("›"), this);
    m_next->setObjectName(QStringLiteral("chatPagePanel.next"));
    m_next->setAccessibleName(QStringLiteral("Next page"));
    controls->addWidget(m_previous);
    controls->addWidget(m_counter);
    controls->addWidget(m_next);
    controls->addStretch(1);
    column->addLayout(controls);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { setPage(m_page + 1); });
    render();
}

ChatPagePanel::~ChatPagePanel() = default;

void ChatPagePanel::setPage(int page)
{
    // Until a render has told the page count only the lower bound holds, and the render's result
    // corrects a page past the end. With 5 pages known, 99 becomes 5 here.
    page = std::max(1, m_pageCount > 0 ? std::min(page, m_pageCount) : page);
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(page);
    render();
}

void ChatPagePanel::setHighlights(const QList<ChatHighlights::Highlight> &highlights)
{
    // Bars are worked out together with the image, so a changed list costs a full render; an equal
    // one must not.
    if (highlights == m_highlights)
        return;
    m_highlights = highlights;
    render();
}

void ChatPagePanel::render()
{
    // Must come before the new run, so that an older render can't deliver over it. The old image
    // and bars stay on display until the new result arrives, while the counter already names the
    // new page.
    m_work->invalidate();
    m_rendering = false;
    refresh();
    if (!m_url.isLocalFile()) {
        m_failure = cannotShow;
        refresh();
        return;
    }
    m_rendering = true;
    // The work gets copies of the path, page and highlights, so it never reads the panel from the
    // worker thread.
    m_work->run<Rendered>(
        [path = m_url.toLocalFile(), page = m_page, highlights = m_highlights](const CancelToken &cancel) {
            return renderPage(path, page, highlights, cancel);
        },
        [this](Rendered result) {
            m_rendering = false;
            m_image = std::move(result.image);
            m_bars = std::move(result.bars);
            m_failure = result.failure;
            m_pageCount = result.pageCount;
            // A page past the end (a citation, a shorter document) shows the last one and says so.
            if (m_pageCount > 0 && result.page != m_page) {
                // Stored before the signal, so a listener that asks page() gets the corrected
                // number.
                m_page = result.page;
                Q_EMIT pageChanged(m_page);
            }
            refresh();
        },
        [this](const std::exception_ptr &error) {
            m_rendering = false;
            qCWarning(lcViews).noquote() << "Page" << m_page << "of" << m_url.toLocalFile() << "not shown:"
                                         << Error::describe(error);
            // Drops the previous page's picture, since the notice is painted only while the image
            // is null. The page count is kept, so the buttons still lead to other pages.
            m_image = QImage();
            m_bars.clear();
            m_failure = cannotShow;
            refresh();
        });
}

void ChatPagePanel::refresh()
{
    m_counter->setText(m_pageCount > 0 ? QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pageCount) : QString());
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_pageCount > 0 && m_page < m_pageCount);
    // Comes after the image and the failure text are set, because paintedText() is derived from
    // both.
    paintedTextChanged(this);
    update();
}

void ChatPagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bottom 40 pixels are left to the page controls.
    const QRectF room = QRectF(rect()).adjusted(0, 0, 0, -40);
    if (m_image.isNull()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignCenter, m_failure);
        return;
    }
    const QSizeF fitted = QSizeF(m_image.size()).scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF target(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    // The clip stays on for the bars too, so none of them sticks out past the page's rounded
    // corners.
    painter.setClipPath(pv::shape::rounded(target, 8));
    painter.drawImage(target, m_image);
    painter.setPen(Qt::NoPen);
    for (const Bar &bar : m_bars) {
        QColor fill = Palette::emberTop;
        fill.setAlphaF(bar.strong ? 0.28 : 0.2);
        painter.setBrush(fill);
        // Scales a bar from page fractions to the fitted page: with the page 300 wide at x 150, a
        // bar at 0.1 starts at x 180.
        const QRectF r(target.x() + bar.unitRect.x() * target.width(), target.y() + bar.unitRect.y() * target.height(),
                       bar.unitRect.width() * target.width(), bar.unitRect.height() * target.height());
        painter.drawRoundedRect(r, 2, 2);
    }
}
