/*
 * Builds and runs the live widget for one caption: time button, text field, menu and, once
 * selected, timing buttons. User actions go to the subtitle model by the caption's id, and the
 * owner brings changes back through `update` and `refreshLook`. Typing with focus feeds the
 * model's pending edit until `commit` on focus loss; text set without focus reaches `commit`
 * through the event loop. `m_pill` and `m_match` remember the look last applied, so that a refresh
 * without a change costs no repaint.
 */
#include "UI/Subtitles/CaptionRow.h"

#include "UI/Subtitles/CaptionRowLook.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <utility>

namespace {

/// The caption's start time: small monospaced text at the top left, a flat button that selects and seeks.
/// Painted here rather than styled, since a style sheet per row costs more than the rest of the row.
class TimeButton final : public QAbstractButton {
public:
    explicit TimeButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("captionRow.time"));
        // Focus comes by Tab but not by click, so clicking the time does not itself take the focus
        // from a field being edited.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(CaptionRowLook::timeFont());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        CaptionRowLook::paintTime(painter, rect(), text(), palette().color(QPalette::ButtonText));
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Palette::accent, 1.5));
            // The inset of 0.75 is half the pen's width, which keeps the whole stroke inside the
            // button.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
    }
};

} // namespace

CaptionField::CaptionField(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setPlaceholderText(QStringLiteral("Caption"));
    setAccessibleName(QStringLiteral("Caption"));
    setFont(CaptionRowLook::textFont());
    document()->setDocumentMargin(0);
    // The row's fill shows through (a style sheet would say the same at many times the cost per row).
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // A change makes new blocks, whose layouts would free their glyphs after each layout pass.
    connect(document(), &QTextDocument::contentsChanged, this, &CaptionField::keepShapedText);
    keepShapedText();
}

void CaptionField::keepShapedText()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

void CaptionField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusGained();
}

void CaptionField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A popup (the context menu) takes focus only for a moment; the edit goes on.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT focusLost();
}

CaptionRow::CaptionRow(SubtitlesModel &model, QUndoStack *undo, const Caption &caption, QWidget *parent)
    : QWidget(parent), m_model(model), m_undo(undo), m_caption(caption)
{
    setObjectName(QStringLiteral("captionRow"));

    m_time = new TimeButton(this);
    pv::setPlainToolTip(m_time, QStringLiteral("Seek to this caption"));
    connect(m_time, &QAbstractButton::clicked, this, [this] { m_model.selectAndSeek(m_caption); });

    m_field = new CaptionField(this);
    m_field->setObjectName(QStringLiteral("captionRow.text"));
    // Set before `textChanged` is connected below, so the initial text is not taken for an edit
    // and committed.
    m_field->setPlainText(caption.text);
    connect(m_field, &CaptionField::focusGained, this, &CaptionRow::focusGained);
    connect(m_field, &CaptionField::focusLost, this, &CaptionRow::commit);
    // Focus tells typing from a text written from outside: typing stays a draft until the field is
    // left, while the other has no focus loss to wait for and commits by itself.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        if (m_field->hasFocus())
            m_model.setPendingEdit(m_caption.id, m_field->toPlainText());
        else
            commitSoon();
    });

    // The menu pops up on click rather than hanging on the button, which would draw a menu arrow beside the dots.
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("captionRow.menu"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setText(QStringLiteral("⋯"));
    m_menuButton->setAccessibleName(QStringLiteral("Merge, split or delete this caption"));
    pv::setPlainToolTip(m_menuButton, QStringLiteral("Merge, split or delete this caption"));
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("captionRow.actions"));
    auto *merge = m_menu->addAction(QStringLiteral("Merge with next"), this, [this] { m_model.mergeWithNext(m_caption.id, m_undo); });
    merge->setObjectName(QStringLiteral("merge"));
    m_menu->addAction(QStringLiteral("Split in two"), this, [this] { m_model.split(m_caption.id, m_undo); })->setObjectName(QStringLiteral("split"));
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Delete caption"), this, [this] { m_model.remove(m_caption.id, m_undo); })->setObjectName(QStringLiteral("delete"));
    // Read as the menu opens, so the item follows the latest `update` rather than the state at
    // construction.
    connect(m_menu, &QMenu::aboutToShow, this, [this, merge] { merge->setEnabled(m_canMerge); });
    // A click on an item closes the menu; an item triggered through its accessibility action must too.
    connect(m_menu, &QMenu::triggered, m_menu, &QMenu::hide);
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });

    // `m_caption` already equals `caption`, so the text is not set twice; the time is still empty,
    // which makes `update` fill it in, and the unset `m_pill` makes `refreshLook` apply the first
    // colours.
    update(caption, true, QString());
    place();
}

void CaptionRow::update(const Caption &caption, bool canMerge, const QString &searchQuery)
{
    // Both comparisons need the old caption, so they come before `m_caption` is replaced. The
    // empty time text stands for a row not filled in yet.
    const bool textChanged = caption.text != m_caption.text;
    const bool startChanged = caption.start != m_caption.start || m_time->text().isEmpty();
    m_caption = caption;
    m_canMerge = canMerge;
    m_query = searchQuery;
    // While the user types, an outside change does not overwrite the draft.
    if (textChanged && !m_field->hasFocus()) {
        // Without the blocker `textChanged` would queue a commit, sending the model's own text
        // back as an edit. The document's signals are not blocked, so `keepShapedText` still runs
        // for the new blocks.
        const QSignalBlocker quiet(m_field);
        m_field->setPlainText(caption.text);
    }
    if (startChanged) {
        m_time->setText(SubtitlesTexts::shortTimecode(caption.start));
        m_time->setAccessibleName(QStringLiteral("Seek to ") + Format::duration(caption.start));
    }
    refreshLook();
}

// Called by `refreshLook` the first time the row is selected; afterwards the controls are hidden
// and shown, not made again.
void CaptionRow::makeTiming()
{
    m_timing = new QWidget(this);
    m_timing->setObjectName(QStringLiteral("captionRow.timing"));
    const auto label = [this](const QString &text) {
        auto *caption = new pv::Label(text, pv::TypeToken::secondary, m_timing);
        caption->setColor(pv::Dyn{CaptionRowLook::timingLabelColor(), CaptionRowLook::timingLabelColor()});
        return caption;
    };
    // `sign` gives the direction, and `startSign` and `endSign` are 1 or 0 to pick which end
    // moves. "End earlier" passes -1, 0, 1, so the start moves by 0 and the end by 0.1 * -1 * 1 =
    // -0.1 seconds.
    const auto nudge = [this](const QString &lower, double sign, double startSign, double endSign) {
        auto *button = new QToolButton(m_timing);
        const QString text = QStringLiteral("Move %1 0.1s %2").arg(lower, sign < 0 ? QStringLiteral("earlier") : QStringLiteral("later"));
        button->setObjectName(QStringLiteral("captionRow.%1%2").arg(lower, sign < 0 ? QStringLiteral("Earlier") : QStringLiteral("Later")));
        button->setText(sign < 0 ? QStringLiteral("−") : QStringLiteral("+"));
        button->setAccessibleName(text);
        pv::setPlainToolTip(button, text);
        connect(button, &QToolButton::clicked, this, [this, sign, startSign, endSign] {
            m_model.nudge(m_caption.id, 0.1 * sign * startSign, 0.1 * sign * endSign, m_undo);
        });
        return button;
    };
    // Made in the order they read, which is the order Tab walks them.
    Timing parts{};
    parts.startLabel = label(QStringLiteral("Start"));
    parts.startEarlier = nudge(QStringLiteral("start"), -1, 1, 0);
    parts.startLater = nudge(QStringLiteral("start"), 1, 1, 0);
    parts.endLabel = label(QStringLiteral("End"));
    parts.endEarlier = nudge(QStringLiteral("end"), -1, 0, 1);
    parts.endLater = nudge(QStringLiteral("end"), 1, 0, 1);
    m_timingParts = parts;
    // In the tab order after the menu button, as it reads.
    setTabOrder(m_menuButton, m_timing);
    place();
}

void CaptionRow::place()
{
    // `isVisibleTo` tells whether the timing would show with the row, so the layout is right even
    // while the row itself is still hidden; `isVisible` would be false then.
    const bool timing = m_timing && m_timing->isVisibleTo(this);
    const CaptionRowLook::Parts parts = CaptionRowLook::parts(rect(), timing);
    m_time->setGeometry(parts.time);
    m_field->setGeometry(parts.text);
    m_menuButton->setGeometry(parts.menu);
    if (!m_timing)
        return;
    m_timing->setGeometry(parts.timing);
    // The controls are children of `m_timing`, so their places are worked out from its own
    // rectangle, starting at 0,0, and not from the row's. Its geometry must be set first.
    const CaptionRowLook::TimingParts at = CaptionRowLook::timingParts(m_timing->rect());
    m_timingParts->startLabel->setGeometry(at.startLabel);
    m_timingParts->startEarlier->setGeometry(at.startEarlier);
    m_timingParts->startLater->setGeometry(at.startLater);
    m_timingParts->endLabel->setGeometry(at.endLabel);
    m_timingParts->endEarlier->setGeometry(at.endEarlier);
    m_timingParts->endLater->setGeometry(at.endLater);
}

void CaptionRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool CaptionRow::isSelected() const { return m_model.selectedCaptionID() == m_caption.id; }

bool CaptionRow::isMatch() const
{
    // Tests the row's own copy of the caption against the query from the last `update`, which has
    // to be lower-cased already.
    return !m_query.isEmpty() && m_caption.flattened().toLower().contains(m_query);
}

void CaptionRow::paintEvent(QPaintEvent *)
{
    const bool pill = m_model.activeCaptionID() == m_caption.id || isSelected();
    QPainter painter(this);
    if (const std::optional<pv::Dyn> fill = CaptionRowLook::fill(pill, isMatch(), m_hovering))
        CaptionRowLook::paintFill(painter, this, rect(), *fill);
    if (m_field->hasFocus()) {
        // `QRect::bottom()` is the last pixel row inside: a field at top 8 with height 20 has
        // bottom 27, and the line starts at 28, just below it.
        const QRect under = m_field->geometry();
        painter.fillRect(QRectF(under.left(), under.bottom() + 1, under.width(), 1.5), pv::color(this, Palette::ember));
    }
}

void CaptionRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The colours written into the children's palettes do not follow a palette change by
    // themselves, so they are looked up again. Before the first `refreshLook` there is no look to
    // renew. Setting the children's palettes does not change this widget's own, so this does not
    // call itself.
    if (event->type() == QEvent::PaletteChange && m_pill)
        applyColours(*m_pill);
}

void CaptionRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovering = true;
    // Named in full because the row's own three-argument `update` hides the one that schedules a
    // paint.
    QWidget::update();
}

void CaptionRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovering = false;
    QWidget::update();
}

void CaptionRow::focusGained()
{
    m_model.setSelectedCaptionID(m_caption.id);
    m_model.setEditingCaptionID(m_caption.id);
    // The draft starts as the field's present text, so the model holds a pending edit from the
    // moment of focus, before a key is pressed.
    m_model.setPendingEdit(m_caption.id, m_field->toPlainText());
    refreshLook();
    QWidget::update(); // the focus line under the field
}

void CaptionRow::commitSoon()
{
    // Not from inside the field's own change: committing sets its text again.
    if (std::exchange(m_commitQueued, true))
        return;
    // Tied to the row, so the call is dropped if the row is deleted first. The flag is cleared
    // before the work, so a later change can queue its own commit.
    QMetaObject::invokeMethod(this, [this] {
        m_commitQueued = false;
        // The field may have gained focus in the meantime; its text is then a draft and is
        // committed when the field is left.
        if (m_field->hasFocus())
            m_model.setPendingEdit(m_caption.id, m_field->toPlainText());
        else
            commit();
    }, Qt::QueuedConnection);
}

// Reached from focus loss and from `commitSoon`. The model gets the clamped text first, then the
// field is brought in line, and the draft and editing state are dropped last.
void CaptionRow::commit()
{
    const QString text = SubtitlesModel::clampToTwoLines(m_field->toPlainText());
    m_model.updateText(m_caption.id, text, m_undo);
    // The field is rewritten only if clamping changed the text, since `setPlainText` resets the
    // cursor and the undo history. The blocker keeps this from queuing another commit.
    if (m_field->toPlainText() != text) {
        const QSignalBlocker quiet(m_field);
        m_field->setPlainText(text);
    }
    m_model.clearPendingEdit(m_caption.id);
    // A queued commit can run while another row is being edited; that row's editing state must
    // stay.
    if (m_model.editingCaptionID() == m_caption.id)
        m_model.setEditingCaptionID(std::nullopt);
    refreshLook();
    QWidget::update(); // the focus line under the field
}

void CaptionRow::refreshLook()
{
    const bool selected = isSelected();
    if (selected && !m_timing)
        makeTiming();
    // A newly made timing widget starts hidden, so its first showing comes through here as well.
    // The text gives up or regains the height of the timing strip, hence the new layout.
    if (m_timing && m_timing->isVisibleTo(this) != selected) {
        m_timing->setVisible(selected);
        place();
    }
    // Most calls change nothing (a scroll, another row's state): those leave the row alone, unpainted.
    const bool pill = m_model.activeCaptionID() == m_caption.id || selected;
    const bool match = isMatch();
    // An unset optional equals neither true nor false, so the first call gets past this and
    // applies the colours.
    if (pill == m_pill && match == m_match)
        return;
    m_pill = pill;
    m_match = match;
    applyColours(pill);
    QWidget::update();
}

void CaptionRow::applyColours(bool pill)
{
    // Each palette is copied and one role changed, which keeps the rest, such as the field's
    // transparent base.
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Text, CaptionRowLook::textColor(this, pill));
    m_field->setPalette(fieldPalette);
    QPalette timePalette = m_time->palette();
    timePalette.setColor(QPalette::ButtonText, CaptionRowLook::timeColor(this, pill));
    m_time->setPalette(timePalette);
    QPalette menuPalette = m_menuButton->palette();
    menuPalette.setColor(QPalette::ButtonText, CaptionRowLook::menuColor(this, pill));
    m_menuButton->setPalette(menuPalette);
}
