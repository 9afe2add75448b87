/*
 * Shows a queue of jobs as a card: a strip of totals, column titles and a list whose rows are
 * painted rather than built from widgets. The view reads the shared job model through an identity
 * proxy, so its row numbers match the model's, and the delegate looks rows up there by number.
 * Columns and ErrorLayout hold the geometry: the same calculation sizes, paints and hit-tests a
 * failed row, so the three agree. Painting also asks for pictures, whose arrival repaints the rows
 * concerned. Copying a failure's details and removing a row both go back through the card.
 */
#include "UI/Stage/QueueCard.h"

#include "UI/Components/CatalogueColors.h"
#include "UI/Components/ProgressTrack.h"
#include "UI/Components/WhenResult.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/RowTexts.h"
#include "UI/Stage/StagePaint.h"
#include "UI/Stage/StageRules.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Readable.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/Format.h"
#include "Util/ThumbnailCache.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

constexpr int lineHeight = 64;
// Asked at a file row tile's size: the queue's tiles are smaller still, and the pictures are shared.
constexpr double thumbnailSize = 72;
// The inset of the name's text: 20 px of row margin, 58 of thumbnail and 12 of gap, so the error
// box starts under the file name. A change to one of these in Columns or paintName has to be made
// here too.
constexpr int errorInset = 90;

/// The five columns of a row or the header inside `line`.
struct Columns {
    QRectF name, before, arrow, after, status;
    explicit Columns(const QRectF &line)
    {
        const QRectF inner = line.adjusted(20, 0, -20, 0);
        status = QRectF(inner.right() - 190, inner.top(), 190, inner.height());
        after = QRectF(status.left() - 8 - 100, inner.top(), 100, inner.height());
        arrow = QRectF(after.left() - 8 - 24, inner.top(), 24, inner.height());
        before = QRectF(arrow.left() - 8 - 90, inner.top(), 90, inner.height());
        name = QRectF(inner.left(), inner.top(), std::max(0.0, before.left() - 8 - inner.left()), inner.height());
    }
};

/// Where the error line's parts lie under a failed row `rowRect` (its 64-px line at the top).
struct ErrorLayout {
    QRectF box, symbol, message, button;
    // Uses only the left, top and right of rowRect, never its height, which is why sizeHint can
    // pass a provisional rectangle to learn the height the box needs.
    ErrorLayout(const QRectF &rowRect, const QString &message)
    {
        const QFont buttonFont = StagePaint::font(13, QFont::DemiBold);
        const double buttonWidth = QFontMetricsF(buttonFont).horizontalAdvance(QStringLiteral("Copy details")) + 4;
        const double left = rowRect.left() + errorInset;
        const double width = std::max(120.0, rowRect.right() - left);
        const double messageWidth = std::max(40.0, width - 12 - 18 - 10 - 10 - buttonWidth - 12);
        const double textHeight = messageHeight(message, messageWidth);
        // The taller of text and symbol, with 10 px above and below: a text of 16 px gives 38, one
        // of 32 gives 52.
        const double height = std::max(textHeight, 18.0) + 20;
        box = QRectF(left, rowRect.top() + lineHeight, width, height);
        symbol = QRectF(box.left() + 12, box.center().y() - 9, 18, 18);
        this->message = QRectF(symbol.right() + 10, box.top() + 10, messageWidth, height - 20);
        button = QRectF(this->message.right() + 10, box.top(), buttonWidth, height);
    }
    // Measured with the same font and wrapping that paintError draws with, in a height that leaves
    // the text room to grow. Changing one side alone would make the box too small or too large for
    // its message.
    static double messageHeight(const QString &message, double width)
    {
        return QFontMetricsF(StagePaint::font(13))
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, message)
            .height();
    }
};

} // namespace

// Paints and sizes the rows and takes the click on a failed row's details button. It owns no row
// data: model, view and thumbnails are reached through the card, which is also its parent.
class QueueCard::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(QueueCard *card) : QStyledItemDelegate(card), m_card(card) {}

    // The height is 65 px, or more for a failure: an error box of 38 px makes it 65 + 38 + 4 =
    // 107, the last 4 being the space between box and hair rule. The message is wrapped to the
    // viewport's present width.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QueueRow &row = m_card->m_model.row(index.row());
        const int width = m_card->m_view->viewport()->width();
        int height = lineHeight + 1; // the hair rule under every row
        if (row.state.isFailed())
            height += int(std::ceil(ErrorLayout(QRectF(0, 0, width, lineHeight), row.state.message()).box.height())) + 4;
        return {width, height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QWidget *view = m_card->m_view;
        const bool dark = pv::isDark(view);
        const QueueRow &row = m_card->m_model.row(index.row());
        const QRectF rowRect = option.rect;
        const QRectF line(rowRect.left(), rowRect.top(), rowRect.width(), lineHeight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Stays transparent unless the job is running. It goes along to the line's texts so that
        // their colours are chosen against the tint as well as what lies below.
        QColor lineFill = Qt::transparent; // under the line's texts
        if (row.state.isRunning()) {
            lineFill = Palette::emberTop;
            lineFill.setAlphaF(0.08f);
            painter->fillRect(line, lineFill);
        }
        const Columns columns(line);
        paintName(painter, columns.name, row, index.row(), dark, lineFill);

        painter->setFont(StagePaint::font(13));
        painter->setPen(readable(*painter, Palette::fg.pick(dark), columns.before, lineFill));
        m_texts.draw(*painter, columns.before, Qt::AlignRight | Qt::AlignVCenter, Format::bytes(row.file.byteSize));
        painter->drawPixmap(QPointF(columns.arrow.center().x() - 6, columns.arrow.center().y() - 6),
                            pv::symbolPixmap(QStringLiteral("arrow.right"), 12, Palette::fg3.pick(dark),
                                             painter->device()->devicePixelRatioF()));
        painter->setFont(StagePaint::font(13, QFont::DemiBold));
        painter->setPen(readable(*painter, Palette::fg.pick(dark), columns.after, lineFill));
        m_texts.draw(*painter, columns.after, Qt::AlignRight | Qt::AlignVCenter, StageRules::afterText(row));
        paintStatus(painter, columns.status, row, dark, lineFill);

        if (row.state.isFailed())
            paintError(painter, ErrorLayout(rowRect, row.state.message()), row.state.message(), dark);
        painter->fillRect(QRectF(rowRect.left(), rowRect.bottom() - 1, rowRect.width(), 1), Palette::hair.pick(dark));
        painter->restore();
    }

    // Acts on a mouse release inside the painted button. The rectangle is computed afresh from the
    // row's present place and message, since no widget exists there; other events return false and
    // are left to the view.
    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const QueueRow &row = m_card->m_model.row(index.row());
        if (!row.state.isFailed())
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!ErrorLayout(option.rect, row.state.message()).button.contains(mouse->position()))
            return false;
        m_card->copyDetails(index.row());
        return true;
    }

private:
    void paintName(QPainter *painter, const QRectF &cell, const QueueRow &row, int index, bool dark,
                   const QColor &lineFill) const
    {
        const QRectF thumb(cell.left(), cell.center().y() - 17, 58, 34);
        const QPainterPath clip = pv::shape::rounded(thumb, 7);
        const Palette::Appearance appearance = dark ? Palette::Appearance::dark : Palette::Appearance::light;
        painter->fillPath(clip, Palette::fill(CatalogueColors::tint(row.file.kind), appearance));
        if (const auto image = m_card->thumbnail(index)) {
            painter->save();
            painter->setClipPath(clip);
            // Scaled to cover the tile and centred, with the clip cutting the excess: a 100 by 100
            // picture becomes 58 by 58 and loses 12 px at top and bottom.
            const QSizeF scaled = QSizeF(image->size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
            painter->drawImage(QRectF(thumb.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled),
                               *image);
            painter->restore();
        }
        painter->setPen(QPen(pv::white(0.15), 0.5));
        painter->drawPath(pv::shape::rounded(thumb.adjusted(0.25, 0.25, -0.25, -0.25), 7));

        const QRectF text(thumb.right() + 12, cell.top(), std::max(0.0, cell.right() - thumb.right() - 12), cell.height());
        const QFont nameFont = pv::font(pv::TypeToken::bodyStrong);
        const QFont metaFont = pv::font(pv::TypeToken::caption);
        const QString meta = StageRules::queueMetaLine(row.file);
        const double nameHeight = QFontMetricsF(nameFont).height();
        // Includes the 1-px gap between the lines and is zero without facts, so a name alone sits
        // in the middle. Heights of 18 and 14 make a block of 33 px, starting 16.5 above the
        // centre.
        const double metaHeight = meta.isEmpty() ? 0 : QFontMetricsF(metaFont).height() + 1;
        double y = text.center().y() - (nameHeight + metaHeight) / 2;
        const QRectF nameBox(text.left(), y, text.width(), nameHeight);
        painter->setFont(nameFont);
        painter->setPen(readable(*painter, Palette::fg.pick(dark), nameBox, lineFill));
        m_texts.draw(*painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     row.file.displayName(), Qt::ElideMiddle);
        if (!meta.isEmpty()) {
            y += nameHeight + 1;
            const QRectF metaBox(text.left(), y, text.width(), metaHeight);
            painter->setFont(metaFont);
            painter->setPen(readable(*painter, Palette::fg3.pick(dark), metaBox, lineFill));
            m_texts.draw(*painter, metaBox, Qt::AlignLeft | Qt::AlignVCenter, meta, Qt::ElideRight);
        }
    }

    /// `colour` as a text of a row shows in `area`, on `fill`: readable over what lies under it.
    QColor readable(const QPainter &painter, const QColor &colour, const QRectF &area, const QColor &fill) const
    {
        return pv::readableColor(painter, m_card->m_view, colour, area, fill);
    }

    // The wording comes from StageRules; only the mark before it is chosen here. A running job has
    // a track of 100 px, a gap of 8 and 80 for the text, 188 of the column's 190. The last branch
    // takes a row in none of the three states tested and draws its text alone.
    void paintStatus(QPainter *painter, const QRectF &cell, const QueueRow &row, bool dark, const QColor &lineFill) const
    {
        const QFont font = StagePaint::font(12.5);
        painter->setFont(font);
        const qreal dpr = painter->device()->devicePixelRatioF();
        if (row.state.isRunning()) {
            const QRectF track(cell.left(), cell.center().y() - 2.5, 100, 5);
            painter->fillPath(pv::shape::capsule(track), Palette::hair.pick(dark));
            const QRectF fill = ProgressTrack::fillRect(track, row.state.progress(), Qt::LeftToRight);
            if (!fill.isEmpty())
                painter->fillPath(pv::shape::capsule(fill), Palette::ember.pick(dark));
            const QRectF status(track.right() + 8, cell.top(), 80, cell.height());
            painter->setPen(readable(*painter, Palette::fg2.pick(dark), status, lineFill));
            m_texts.draw(*painter, status, Qt::AlignLeft | Qt::AlignVCenter, StageRules::queueStatusText(row));
        } else if (row.state.isDone()) {
            StagePaint::paintGlyph(*painter, StagePaint::Glyph::checkCircle,
                                   QRectF(cell.left(), cell.center().y() - 7, 14, 14), Palette::ember.pick(dark));
            painter->setPen(readable(*painter, Palette::fg.pick(dark), cell.adjusted(22, 0, 0, 0), lineFill));
            m_texts.draw(*painter, cell.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, StageRules::queueStatusText(row));
        } else if (row.state.isFailed()) {
            painter->drawPixmap(QPointF(cell.left(), cell.center().y() - 6),
                                pv::symbolPixmap(QStringLiteral("xmark"), 12, Palette::fail.pick(dark), dpr));
            const QRectF text = cell.adjusted(20, 0, 0, 0);
            painter->setPen(readable(*painter, Palette::failText.pick(dark), text, lineFill));
            m_texts.draw(*painter, text, Qt::AlignLeft | Qt::AlignVCenter, StageRules::queueStatusText(row), Qt::ElideRight);
        } else {
            painter->setPen(readable(*painter, Palette::fg2.pick(dark), cell, lineFill));
            m_texts.draw(*painter, cell, Qt::AlignLeft | Qt::AlignVCenter, StageRules::queueStatusText(row));
        }
    }

    void paintError(QPainter *painter, const ErrorLayout &layout, const QString &message, bool dark) const
    {
        const QColor tint(255, 107, 97);
        const QPainterPath shape = pv::shape::rounded(layout.box, 11);
        QColor fill = tint;
        fill.setAlphaF(0.10f);
        painter->fillPath(shape, fill);
        QColor edge = tint;
        edge.setAlphaF(0.35f);
        painter->setPen(QPen(edge, 0.5));
        painter->drawPath(pv::shape::rounded(layout.box.adjusted(0.25, 0.25, -0.25, -0.25), 10.75));
        const QColor failColor = Palette::fail.pick(dark);
        // Only the name "lock" is drawn as a symbol; any other answer becomes the exclamation
        // circle. Both fill 14 px in the middle of the 18-px place.
        if (StageRules::errorSymbol(message) == QLatin1String("lock"))
            painter->drawPixmap(QPointF(layout.symbol.left() + 2, layout.symbol.top() + 2),
                                pv::symbolPixmap(QStringLiteral("lock"), 14, failColor,
                                                 painter->device()->devicePixelRatioF()));
        else
            StagePaint::paintGlyph(*painter, StagePaint::Glyph::exclamationCircle, layout.symbol.adjusted(2, 2, -2, -2),
                                   failColor);
        painter->setFont(StagePaint::font(13));
        painter->setPen(readable(*painter, Palette::fg.pick(dark), layout.message, fill));
        painter->drawText(layout.message, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, message);
        painter->setFont(StagePaint::font(13, QFont::DemiBold));
        painter->setPen(readable(*painter, Palette::fg2.pick(dark), layout.button, fill));
        painter->drawText(layout.button, Qt::AlignCenter, QStringLiteral("Copy details"));
    }

    QueueCard *m_card;
    // The rows' texts, shaped once: progress and the window's look repaint the rows far more often than their
    // texts change.
    mutable RowTexts m_texts;
};

namespace {

/// The column titles over the rows.
class QueueHeader final : public QWidget, public pv::PaintedText {
public:
    explicit QueueHeader(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(QFontMetrics(StagePaint::font(11.5, QFont::DemiBold)).height() + 16);
    }
    QString paintedText() const override { return titles().join(QStringLiteral(", ")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(StagePaint::font(11.5, QFont::DemiBold));
        const QColor ink = Palette::fg3.pick(pv::isDark(this));
        // Uses the rows' own Columns, so a change of widths there moves titles and cells together.
        // The arrow column has no title.
        const Columns columns(rect());
        const QStringList texts = titles();
        const auto title = [&](const QRectF &cell, Qt::Alignment alignment, const QString &text) {
            painter.setPen(pv::readableColor(this, ink, cell));
            painter.drawText(cell, alignment | Qt::AlignVCenter, text);
        };
        title(columns.name, Qt::AlignLeft, texts[0]);
        title(columns.before, Qt::AlignRight, texts[1]);
        title(columns.after, Qt::AlignRight, texts[2]);
        title(columns.status, Qt::AlignLeft, texts[3]);
    }

private:
    static QStringList titles()
    {
        return {QStringLiteral("File"), QStringLiteral("Before"), QStringLiteral("After"), QStringLiteral("Status")};
    }
};

/// A 1-px hair rule, across (`vertical` false) or down.
class Hair final : public QWidget {
public:
    Hair(bool vertical, QWidget *parent) : QWidget(parent)
    {
        if (vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Palette::hair.pick(pv::isDark(this))); }
};

/// One total: its label over its value and note. The figures change with every file whose facts come in,
/// so a cell changes its texts in place rather than being made again.
class FigureCell final : public QWidget {
public:
    // The label is set here once and not changed later, so a cell serves one label for life; show
    // fills in the rest, in the constructor as well as on later updates.
    FigureCell(const QueueFigure &figure, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("queueCard.figure"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(4);
        m_label = new pv::Label(figure.label, pv::TypeToken::caption, this);
        column->addWidget(m_label);
        auto *row = new QHBoxLayout;
        row->setSpacing(5);
        m_value = new pv::Label({}, pv::TypeToken::displayM, this);
        m_value->setObjectName(QStringLiteral("queueCard.figureValue"));
        m_value->setMinScale(0.7);
        row->addWidget(m_value, 0, Qt::AlignBottom);
        m_note = new pv::Label({}, pv::TypeToken::small, this);
        m_note->setColor(Palette::fg2);
        row->addWidget(m_note, 0, Qt::AlignBottom);
        row->addStretch(1);
        column->addLayout(row);
        show(figure);
    }

    /// Shows `figure`, whose label is this cell's.
    void show(const QueueFigure &figure)
    {
        setAccessibleName(figure.label + QLatin1Char(' ') + figure.value +
                          (figure.note ? QLatin1Char(' ') + *figure.note : QString()));
        m_value->setText(figure.value);
        m_value->setColor(figure.accent ? Palette::ember : Palette::fg);
        m_note->setText(figure.note.value_or(QString()));
        m_note->setVisible(figure.note.has_value());
    }

private:
    pv::Label *m_label;
    pv::Label *m_value;
    pv::Label *m_note;
};

/// The queue's rows as the card shows them: a screen reader reads each row as it is painted (name, facts,
/// sizes and status, a failure's sentence included) rather than the file's name alone.
class ReadRows final : public QIdentityProxyModel {
public:
    ReadRows(JobQueueModel &rows, QObject *parent) : QIdentityProxyModel(parent), m_rows(rows) { setSourceModel(&rows); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row number goes to the model unchanged, as an identity proxy keeps the order. The
        // bounds test keeps an index past the end away from row(); such a request falls through to
        // the base class.
        if (role == Qt::AccessibleTextRole && index.isValid() && index.row() < m_rows.rowCount())
            return StageRules::queueRowText(m_rows.row(index.row()));
        return QIdentityProxyModel::data(index, role);
    }

private:
    JobQueueModel &m_rows;
};

} // namespace

// The job model is borrowed, not owned: the card, its delegate and the proxy read it in place, so
// it has to outlive them. The figures are built last, once the spec and the layout are ready.
QueueCard::QueueCard(StageServices services, JobQueueModel &rows, Spec spec, QWidget *parent)
    : pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, parent),
      m_services(services),
      m_model(rows),
      m_spec(std::move(spec)),
      m_figures(new QHBoxLayout),
      m_view(new QListView(this))
{
    setObjectName(QStringLiteral("queueCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_figures->setSpacing(0);
    column->addLayout(m_figures);
    column->addWidget(new Hair(false, this));
    column->addWidget(new QueueHeader(this));
    column->addWidget(new Hair(false, this));
    column->addWidget(m_view, 1);

    m_view->setObjectName(QStringLiteral("queueCard.list"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are as wide as the list and elide what does not fit: the list never scrolls sideways, not even for
    // the moment between the upright scroll bar appearing and the rows being laid out again.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setResizeMode(QListView::Adjust);
    // A scan or a drop lists up to thousands of rows: they are laid out a batch per turn of the event loop,
    // so the first paint of the card never waits for all of them.
    m_view->setLayoutMode(QListView::Batched);
    m_view->setBatchSize(100);
    m_view->setMouseTracking(true);
    // From here on the view's indexes belong to the proxy. Code that calls visualRect or update on
    // the view has to make its index from m_view->model(), not from m_model.
    m_view->setModel(new ReadRows(m_model, this));
    m_view->setItemDelegate(new Delegate(this));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &QueueCard::showRowMenu);

    rebuildFigures();
}

// Does the least that fits: nothing for equal figures, new texts in the present cells while the
// labels match, and a rebuild when a label, the order or the number changes.
void QueueCard::setFigures(const QList<QueueFigure> &figures)
{
    if (figures == m_spec.figures)
        return;
    // Compared before the old figures are overwritten. The four-iterator form also answers false
    // for lists of different length, so a third figure added to two leads to a rebuild.
    const bool sameLabels = std::equal(figures.begin(), figures.end(), m_spec.figures.begin(), m_spec.figures.end(),
                                       [](const QueueFigure &a, const QueueFigure &b) { return a.label == b.label; });
    m_spec.figures = figures;
    if (!sameLabels) {
        rebuildFigures();
        return;
    }
    // The cast holds because rebuildFigures fills the list with FigureCells and nothing else.
    for (qsizetype i = 0; i < figures.size() && i < m_figureCells.size(); ++i)
        static_cast<FigureCell *>(m_figureCells.at(i))->show(figures.at(i));
}

void QueueCard::setOnRemove(std::function<void(const QUuid &)> onRemove) { m_spec.onRemove = std::move(onRemove); }

// Gives an empty string for a row outside the model or one that has not failed, which copyDetails
// takes as nothing to copy.
QString QueueCard::failureReport(int index) const
{
    if (index < 0 || index >= m_model.rowCount())
        return {};
    const QueueRow &row = m_model.row(index);
    if (!row.state.isFailed())
        return {};
    return StageRules::failureReport(m_spec.toolName, m_spec.failureVerb, row.file, row.state.message(),
                                     QSysInfo::prettyProductName());
}

void QueueCard::copyDetails(int index)
{
    const QString report = failureReport(index);
    if (!report.isEmpty())
        m_services.desktop.copyText(report);
}

// In the viewport's coordinates, as visualRect gives them, and from the same ErrorLayout as
// painting and clicking. It is rounded outwards to whole pixels, and is a null rectangle for a row
// that shows no button.
QRect QueueCard::detailsButtonRect(int index) const
{
    if (index < 0 || index >= m_model.rowCount() || !m_model.row(index).state.isFailed())
        return {};
    const QRect rowRect = m_view->visualRect(m_view->model()->index(index, 0));
    return ErrorLayout(rowRect, m_model.row(index).state.message()).button.toAlignedRect();
}

// A running job cannot be removed, and neither can a row when no callback is set. The bounds are
// tested before the row is read, so any index may be passed.
bool QueueCard::canRemove(int index) const
{
    return m_spec.onRemove && index >= 0 && index < m_model.rowCount() && !m_model.row(index).state.isRunning();
}

// Called while painting: it returns the cached picture or none, and one asked for here shows in a
// later paint. The index is not checked and must be a present row.
std::optional<QImage> QueueCard::thumbnail(int index)
{
    const QUrl url = m_model.row(index).file.url;
    if (auto image = m_services.thumbnails.cached(url, thumbnailSize))
        return image;
    if (!m_askedThumbnails.contains(url)) {
        // Noted before asking, so repaints during loading do not ask again. The URL stays in the
        // set when no picture comes, which also ends the attempts for such a file.
        m_askedThumbnails.insert(url);
        whenResult(m_services.thumbnails.image(url, thumbnailSize), this, [this, url](const std::optional<QImage> &image) {
            if (!image)
                return;
            // Searched by URL because rows may have come, gone or moved while the picture loaded.
            // The loop runs to the end, as several rows can hold the same file.
            for (int i = 0; i < m_model.rowCount(); ++i)
                if (m_model.row(i).file.url == url)
                    m_view->update(m_view->model()->index(i, 0));
        });
    }
    return std::nullopt;
}

// Clears the list of cells together with the layout, so it keeps no pointers to the old ones, then
// fills both in step. Hairs go between cells only, two for three figures.
void QueueCard::rebuildFigures()
{
    m_figureCells.clear();
    pv::emptyLayout(*m_figures);
    for (int i = 0; i < m_spec.figures.size(); ++i) {
        if (i > 0)
            m_figures->addWidget(new Hair(true, this));
        m_figureCells.append(new FigureCell(m_spec.figures.at(i), this));
        m_figures->addWidget(m_figureCells.last(), 1);
    }
}

void QueueCard::showRowMenu(const QPoint &pos)
{
    // The position is in the viewport's coordinates, which indexAt expects and the popup call maps
    // to the screen.
    const QModelIndex index = m_view->indexAt(pos);
    if (!index.isValid() || !canRemove(index.row()))
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The action keeps the id instead of the row number: popup returns at once, and rows may shift
    // while the menu is open.
    const QUuid id = m_model.row(index.row()).file.id;
    menu->addAction(QStringLiteral("Remove from the list"), this, [this, id] {
        // Tested again, since setOnRemove can have emptied the callback in the meantime.
        if (m_spec.onRemove)
            m_spec.onRemove(id);
    });
    menu->popup(m_view->viewport()->mapToGlobal(pos));
}
