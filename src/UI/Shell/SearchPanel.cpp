/*
 * Shows the tool search and keeps one flat index, m_selection, in step across the keyboard, the
 * pointer and the result list. Typing goes to the ShellContext, whose searchChanged and
 * filesChanged signals bring refresh(); that runs the search, stores the results in m_all and
 * builds the rows anew with the highlight put back. The arrow keys arrive through an event filter
 * on the field and the pointer through callbacks on the rows, and both end in setSelection().
 * Return and clicks meet in open(), which closes the search before it selects the tool.
 */
#include "UI/Shell/SearchPanel.h"

#include "UI/Components/CatalogueColors.h"
#include "UI/Components/KeyHint.h"
#include "UI/Shell/Padded.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "Model/ToolCatalog.h"

#include <QAbstractButton>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// A 1-pt rule in `hair` across the panel.
class Rule final : public QWidget {
public:
    explicit Rule(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), pv::color(this, Palette::hair));
    }
};

/// The tool's category gradient with its symbol in white, 30 points square.
class ResultTile final : public QWidget {
public:
    ResultTile(const Tool &tool, QWidget *parent) : QWidget(parent), m_tool(tool)
    {
        setFixedSize(30, 30);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(rect());
        painter.fillPath(pv::shape::rounded(tile, 9), Palette::tileGradient(CatalogueColors::hue(m_tool.category), tile));
        // The symbol is centred in the tile: (30 − 14) / 2 puts its corner at 8, 8. The pixmap is
        // asked for at the screen's own pixel ratio.
        const int px = 14;
        painter.drawPixmap(QPointF((width() - px) / 2.0, (height() - px) / 2.0),
                           pv::symbolPixmap(m_tool.symbol, px, Qt::white, devicePixelRatioF()));
    }

private:
    Tool m_tool;
};

/// The Return chip of the highlighted row, read as the key's name.
class ReturnChip final : public QWidget, public pv::PaintedText {
public:
    explicit ReturnChip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("searchPanel.return"));
        setFixedSize(30, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString paintedText() const override { return QStringLiteral("Return"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(QRectF(rect()), 5), pv::color(this, Palette::glass2));
        painter.setPen(pv::color(this, Palette::fg3));
        painter.setFont(StagePaint::font(11, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("↩"));
    }
};

} // namespace

/// One result: tile, title and reason; tinted while highlighted. It reports the pointer's moves over it and
/// its leaving (the panel decides what a move means); a click opens it.
class SearchResultRow final : public QAbstractButton {
public:
    SearchResultRow(const ToolSearch::Result &result, const QString &title, QWidget *parent)
        : QAbstractButton(parent), m_tool(result.tool)
    {
        setObjectName(QStringLiteral("searchPanel.row.") + result.id());
        setAttribute(Qt::WA_Hover);
        // Moves without a button held come here from anywhere in the row: its parts let the pointer through.
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title + QStringLiteral(", ") + result.reason);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 9, 10, 9);
        row->setSpacing(12);
        row->addWidget(new ResultTile(result.tool, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *titleLabel = new pv::Label(title, pv::TypeToken::bodyStrong, this);
        titleLabel->setObjectName(QStringLiteral("searchPanel.title"));
        titleLabel->setColor(Palette::fg);
        auto *reason = new pv::Label(result.reason, pv::TypeToken::small, this);
        reason->setObjectName(QStringLiteral("searchPanel.reason"));
        reason->setColor(Palette::fg2);
        // With its width ignored, a long reason cannot widen the row beyond the fixed panel; it
        // takes what room the layout leaves.
        reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(titleLabel);
        texts->addWidget(reason);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        m_chip = new ReturnChip(this);
        row->addWidget(m_chip);
        // This has to come after the last part is made: findChildren lists the children, nested
        // ones too, that exist at this moment. A part added later would take the hover moves and
        // clicks meant for the row.
        for (QWidget *part : findChildren<QWidget *>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSelected(false);
    }

    const Tool &tool() const { return m_tool; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        m_chip->setVisible(selected);
        update();
    }
    bool isSelected() const { return m_selected; }
    /// The pointer moved over the row, to this global position.
    std::function<void(QPoint)> pointerMoved;
    /// The pointer left the row.
    std::function<void()> pointerLeft;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Palette::emberTop, edge = Palette::emberTop;
        fill.setAlphaF(0.18f);
        edge.setAlphaF(0.45f);
        // The 1-point pen is centred on its path, so the outline runs half a point inside the
        // bounds to be drawn whole; its radius shrinks by the same half, from 13 to 12.5.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(pv::shape::rounded(QRectF(rect()), 13), fill);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(pv::shape::rounded(bounds, 12.5));
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QAbstractButton::mouseMoveEvent(event);
        // Moves with a button held belong to a press or drag and are not passed on, so they cannot
        // shift the highlight.
        if (pointerMoved && event->buttons() == Qt::NoButton)
            pointerMoved(event->globalPosition().toPoint());
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        if (pointerLeft)
            pointerLeft();
    }

private:
    Tool m_tool;
    ReturnChip *m_chip;
    bool m_selected = false;
};

// A section's offset counts the rows before it, so offset plus place in the section is a row's
// flat index. With a best match, three tools for the file and two others, the offsets are 0, 1 and
// 4. ToolSearch::Groups::all() has to list the results in this same order, because these numbers
// are used to look tools up in m_all.
QList<SearchPanel::Section> SearchPanel::sections(const ToolSearch::Groups &groups, bool hasFiles)
{
    QList<Section> result;
    int offset = 0;
    if (groups.best) {
        result.append({QStringLiteral("Best match"), {*groups.best}, 0});
        offset = 1;
    }
    if (!groups.alsoForFile.isEmpty()) {
        result.append({groups.best ? QStringLiteral("Also for this file") : QStringLiteral("For this file"),
                       groups.alsoForFile, offset});
        offset += int(groups.alsoForFile.size());
    }
    if (!groups.other.isEmpty())
        result.append({hasFiles ? QStringLiteral("Other files") : QStringLiteral("More tools"), groups.other, offset});
    return result;
}

// Only whether `step` is positive counts; each call moves by one row. With 5 rows, Down from 4
// gives min(5, 4) = 4 and Up from 0 gives max(−1, 0) = 0. With no rows, the inner max keeps the
// limit at 0 rather than −1, so Down from 0 stays at 0.
int SearchPanel::moved(int selection, int step, int count)
{
    if (step > 0)
        return std::min(selection + 1, std::max(count - 1, 0));
    return std::max(selection - 1, 0);
}

QString SearchPanel::noMatchText(const QString &query)
{
    return QStringLiteral("No tool matches “%1”. Try a word like “smaller”, “heic” or “subtitles”.").arg(query);
}

// refresh() comes last because it uses the field, the scroll area and the list layout. The context
// has to report the search as presented by then, or refresh() returns at once and the list stays
// empty until a later signal.
SearchPanel::SearchPanel(ShellContext &context, QWidget *parent)
    : pv::GlassFrame({pv::GlassSpec::Shape::rounded, 24, true, true}, parent), m_context(context),
      m_pointer(QCursor::pos())
{
    setObjectName(QStringLiteral("searchPanel"));
    setAccessibleName(QStringLiteral("Search tools"));
    setFixedWidth(panelWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(64);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new pv::SymbolView(QStringLiteral("magnifyingglass"), 18, Palette::fg2, header));
    m_field = new QLineEdit(header);
    m_field->setObjectName(QStringLiteral("searchPanel.field"));
    m_field->setFrame(false);
    m_field->setAccessibleName(QStringLiteral("Search tools"));
    m_field->setPlaceholderText(QStringLiteral("Search %1 tools").arg(ToolCatalog::builtTools().size()));
    m_field->setFont(StagePaint::font(19));
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    // The field keeps the keyboard focus, so the filter is what lets the panel see Up, Down and
    // Escape before the line edit does.
    m_field->installEventFilter(this);
    headerRow->addWidget(m_field, 1);
    headerRow->addWidget(new KeyHint(QStringLiteral("Esc"), false, header));
    layout->addWidget(header);
    layout->addWidget(new Rule(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("searchPanel.scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(m_scroll);
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 10, 10, 10);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false); // setWidget turned it on
    layout->addWidget(m_scroll);
    layout->addWidget(new Rule(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 10, 20, 10);
    footer->setSpacing(16);
    for (const QString &hint : {QStringLiteral("↑↓ to move"), QStringLiteral("↩ to open"),
                                QStringLiteral("Ctrl+1–5 for a category")}) {
        auto *text = new pv::Label(hint, pv::TypeToken::small, this);
        text->setObjectName(QStringLiteral("searchPanel.hint"));
        text->setColor(Palette::fg3);
        footer->addWidget(text);
    }
    footer->addStretch();
    layout->addLayout(footer);

    m_field->setText(m_context.searchQuery());
    // textEdited is sent for the user's typing only, not for setText(), so the text refresh()
    // copies in from the context is not sent back to it.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { m_context.setSearchQuery(text); });
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPanel::openSelected);
    connect(&m_context, &ShellContext::searchChanged, this, &SearchPanel::refresh);
    connect(&m_context, &ShellContext::filesChanged, this, &SearchPanel::refresh);
    m_shownQuery = m_context.searchQuery();
    refresh();
}

void SearchPanel::refresh()
{
    // A closed panel only waits to be deleted. Rebuilding it then would also replace the results under the
    // call that closed it, which is still reading the tool it opens.
    if (!m_context.isSearchPresented())
        return;
    const QString query = m_context.searchQuery();
    // While the user types, the field already has this text. Setting it again would throw the
    // cursor to the end in the middle of an edit.
    if (m_field->text() != query)
        m_field->setText(query);
    // A new query starts again at the first row; a change of files under the same query keeps the
    // highlighted index, though another tool may now stand there.
    if (query != m_shownQuery) {
        m_shownQuery = query;
        m_selection = 0;
    }
    const QList<FileItem> files = m_context.files();
    // The first file alone decides the kind searched for; with no files there is none.
    const std::optional<FileKind> kind = files.isEmpty() ? std::nullopt : std::optional(files.first().kind);
    const ToolSearch::Groups groups =
        ToolSearch::search(query, kind, [this](int limit) { return m_context.mostUsedTools(limit); });
    m_all = groups.all();

    pv::emptyLayout(*m_listLayout);
    // These are plain pointers to the rows just taken out of the layout, so setSelection() must
    // not find them here any more.
    m_rows.clear();
    // The new rows are new places: the pointer has entered none of them yet.
    m_pointerRow = -1;
    if (m_all.isEmpty()) {
        auto *none = new pv::Label(noMatchText(query), pv::TypeToken::caption);
        none->setObjectName(QStringLiteral("searchPanel.noMatch"));
        none->setMaxLines(0);
        m_listLayout->addWidget(padded(none, {14, 14, 14, 14}, m_list));
    }
    for (const Section &section : sections(groups, !files.isEmpty())) {
        auto *title = new pv::Label(section.title, pv::TypeToken::label);
        title->setObjectName(QStringLiteral("searchPanel.section"));
        m_listLayout->addWidget(padded(title, {10, 6, 10, 6}, m_list));
        for (int index = 0; index < section.results.size(); ++index) {
            const ToolSearch::Result &result = section.results[index];
            const QString contextual = ToolCatalog::contextualName(result.tool, files);
            auto *row = new SearchResultRow(result, contextual != result.tool.name ? contextual : result.title, m_list);
            // The rows are appended in section order, so this index is also the row's place in
            // m_rows: the second row of a section with offset 4 is 5.
            const int flat = section.offset + index;
            row->pointerMoved = [this, flat](QPoint global) { pointerMovedOver(flat, global); };
            // Only the row last entered clears the mark, so a leave that comes after another row
            // was entered changes nothing. The highlight itself stays where it was.
            row->pointerLeft = [this, flat] {
                if (m_pointerRow == flat)
                    m_pointerRow = -1;
            };
            // The tool is captured by value because `groups` and its sections end with this call,
            // while the row lives on.
            connect(row, &QAbstractButton::clicked, this, [this, tool = result.tool] { open(tool); });
            m_listLayout->addWidget(row);
            m_rows.append(row);
        }
    }
    // Children added to a shown list stay hidden until the next turn of the event loop, and a layout leaves
    // hidden children out of its size: show them now, so the list is measured with its rows.
    for (int index = 0; index < m_listLayout->count(); ++index) {
        if (QWidget *widget = m_listLayout->itemAt(index)->widget())
            widget->show();
    }
    // A layout with wrapping text must be asked for its height at a given width, as that decides
    // where the lines break. A list of 300 points gets a scroll area of 300; one of 900 stops at
    // 440 and scrolls.
    const int contentHeight = m_listLayout->hasHeightForWidth() ? m_listLayout->totalHeightForWidth(panelWidth)
                                                                : m_listLayout->totalSizeHint().height();
    m_scroll->setFixedHeight(std::min(contentHeight, maxListHeight));
    setSelection(m_selection);
}

void SearchPanel::setSelection(int selection)
{
    m_selection = selection;
    for (int index = 0; index < m_rows.size(); ++index)
        m_rows[index]->setSelected(index == m_selection);
}

// For example, entering row 2 sets m_pointerRow and the highlight to 2. Down then moves the
// highlight to 3, and further moves inside row 2 leave it there. Once the pointer leaves,
// m_pointerRow is −1, so coming back into row 2 highlights it again.
void SearchPanel::pointerMovedOver(int flat, QPoint global)
{
    // Rows shown or laid out afresh under a resting pointer are told it entered them, and Qt follows that with
    // a move to where the pointer already is. Only a pointer that really moved picks a row, and only as it
    // comes into the row: moving within it leaves a highlight the arrow keys have moved since.
    if (global == m_pointer)
        return;
    m_pointer = global;
    if (flat == m_pointerRow)
        return;
    m_pointerRow = flat;
    setSelection(flat);
}

// Return can come with nothing to open: with no matches m_all is empty, index 0 fails the test and
// the panel stays open.
void SearchPanel::openSelected()
{
    if (m_selection >= 0 && m_selection < m_all.size())
        open(m_all[m_selection].tool);
}

void SearchPanel::open(Tool tool)
{
    // `tool` is a copy: closing the search notifies the views, this panel among them, before the tool is chosen.
    m_context.setSearchPresented(false);
    // m_context is reached through the panel again here, after the close has been announced.
    // Whoever drops the panel on that signal has to delete it later, not at once.
    m_context.select(tool);
}

// Returning true keeps the key from the line edit. Return is not caught here, so that the line
// edit handles it and sends returnPressed, which opens the highlighted tool.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            setSelection(moved(m_selection, 1, int(m_all.size())));
            return true;
        case Qt::Key_Up:
            setSelection(moved(m_selection, -1, int(m_all.size())));
            return true;
        case Qt::Key_Escape:
            m_context.setSearchPresented(false);
            return true;
        default:
            break;
        }
    }
    return pv::GlassFrame::eventFilter(watched, event);
}

// The field is also the timer's context object, so if the panel is deleted before the timer fires,
// the call is dropped and no dead field is touched.
void SearchPanel::showEvent(QShowEvent *event)
{
    pv::GlassFrame::showEvent(event);
    // Focus given before the window is active is ignored: take it once the show has been handled.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}
