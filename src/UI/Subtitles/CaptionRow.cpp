#include "UI/Subtitles/CaptionRow.h"

#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int padX = CaptionRow::padX;
constexpr int padY = CaptionRow::padY;
constexpr int gap = CaptionRow::gap;
constexpr int menuWidth = 22;
constexpr int lineSpacing = 2;

QFont fieldFont() { return CaptionRow::textFont(); }

int lineHeight() { return QFontMetrics(fieldFont()).height() + lineSpacing; }

/// The caption's start time: small monospaced text at the top left, a flat button that selects and seeks.
/// Painted here rather than styled, since a style sheet per row costs more than the rest of the row.
class TimeButton final : public QAbstractButton {
public:
    explicit TimeButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("captionRow.time"));
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(CaptionRow::timeFont());
        setFixedWidth(CaptionRow::timeWidth);
    }

    QSize sizeHint() const override { return {CaptionRow::timeWidth, fontMetrics().height() + 2 * topPad}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect().adjusted(0, topPad, 0, 0), Qt::AlignLeft | Qt::AlignTop, text());
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Palette::accent, 1.5));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
    }

private:
    static constexpr int topPad = CaptionRow::timeTopPad;
};

} // namespace

QFont CaptionRow::textFont()
{
    QFont font;
    font.setPixelSize(14); // 13.5 pt on the platform the look comes from; whole pixels read crisper here
    return font;
}

QFont CaptionRow::timeFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

CaptionField::CaptionField(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setPlaceholderText(QStringLiteral("Caption"));
    setAccessibleName(QStringLiteral("Caption"));
    setFont(fieldFont());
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
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padX, padY, padX, padY);
    column->setSpacing(timingGap);
    auto *main = new QHBoxLayout;
    main->setSpacing(gap);

    m_time = new TimeButton(this);
    pv::setPlainToolTip(m_time, QStringLiteral("Seek to this caption"));
    connect(m_time, &QAbstractButton::clicked, this, [this] { m_model.selectAndSeek(m_caption); });
    main->addWidget(m_time, 0, Qt::AlignTop);

    m_field = new CaptionField(this);
    m_field->setObjectName(QStringLiteral("captionRow.text"));
    m_field->setPlainText(caption.text);
    connect(m_field, &CaptionField::focusGained, this, &CaptionRow::focusGained);
    connect(m_field, &CaptionField::focusLost, this, &CaptionRow::commit);
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        if (m_field->hasFocus())
            m_model.setPendingEdit(m_caption.id, m_field->toPlainText());
    });
    main->addWidget(m_field, 1);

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
    connect(m_menu, &QMenu::aboutToShow, this, [this, merge] { merge->setEnabled(m_canMerge); });
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });
    main->addWidget(m_menuButton, 0, Qt::AlignTop);
    column->addLayout(main);
    column->addStretch(1);

    update(caption, true, QString());
}

void CaptionRow::update(const Caption &caption, bool canMerge, const QString &searchQuery)
{
    const bool textChanged = caption.text != m_caption.text;
    const bool startChanged = caption.start != m_caption.start || m_time->text().isEmpty();
    m_caption = caption;
    m_canMerge = canMerge;
    m_query = searchQuery;
    // While the user types, an outside change does not overwrite the draft.
    if (textChanged && !m_field->hasFocus()) {
        const QSignalBlocker quiet(m_field);
        m_field->setPlainText(caption.text);
    }
    if (startChanged) {
        m_time->setText(SubtitlesTexts::shortTimecode(caption.start));
        m_time->setAccessibleName(QStringLiteral("Seek to ") + Format::duration(caption.start));
    }
    refreshLook();
}

void CaptionRow::makeTiming()
{
    m_timing = new QWidget(this);
    m_timing->setObjectName(QStringLiteral("captionRow.timing"));
    auto *timing = new QHBoxLayout(m_timing);
    timing->setContentsMargins(timeWidth + gap, 0, 0, 0);
    timing->setSpacing(16);
    const auto nudgeGroup = [this, timing](const QString &label, double startSign, double endSign) {
        auto *group = new QHBoxLayout;
        group->setSpacing(8);
        auto *caption = new pv::Label(label, pv::TypeToken::secondary, m_timing);
        // The timing row only shows on the selection pill, which is light in both schemes.
        caption->setColor(pv::Dyn{QColor(0x5A, 0x5D, 0x63), QColor(0x5A, 0x5D, 0x63)});
        group->addWidget(caption);
        const QString lower = label.toLower();
        for (const double sign : {-1.0, 1.0}) {
            auto *button = new QToolButton(m_timing);
            const QString text = QStringLiteral("Move %1 0.1s %2").arg(lower, sign < 0 ? QStringLiteral("earlier") : QStringLiteral("later"));
            button->setObjectName(QStringLiteral("captionRow.%1%2").arg(lower, sign < 0 ? QStringLiteral("Earlier") : QStringLiteral("Later")));
            button->setText(sign < 0 ? QStringLiteral("−") : QStringLiteral("+"));
            button->setFixedSize(24, 22);
            button->setAccessibleName(text);
            pv::setPlainToolTip(button, text);
            connect(button, &QToolButton::clicked, this, [this, sign, startSign, endSign] {
                m_model.nudge(m_caption.id, 0.1 * sign * startSign, 0.1 * sign * endSign, m_undo);
            });
            group->addWidget(button);
        }
        timing->addLayout(group);
    };
    nudgeGroup(QStringLiteral("Start"), 1, 0);
    nudgeGroup(QStringLiteral("End"), 0, 1);
    timing->addStretch(1);
    m_timing->setFixedHeight(timingRowHeight);
    // Under the caption's line, above the stretch; in the tab order after the menu button, as it reads.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_timing);
    setTabOrder(m_menuButton, m_timing);
}

bool CaptionRow::isSelected() const { return m_model.selectedCaptionID() == m_caption.id; }

bool CaptionRow::isMatch() const
{
    return !m_query.isEmpty() && m_caption.flattened().toLower().contains(m_query);
}

int CaptionRow::heightFor(const QString &text, int width, bool selected)
{
    const int textWidth = std::max(40, width - 2 * padX - timeWidth - menuWidth - 2 * gap);
    const QFontMetrics metrics(fieldFont());
    int lines = 0;
    for (const QString &line : text.split(u'\n')) {
        // Every caption is measured when captions arrive: a line that fits needs no wrapping layout.
        if (metrics.horizontalAdvance(line) <= textWidth)
            lines += 1;
        else
            lines += std::max(1, metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, line).height()
                                     / metrics.height());
    }
    lines = std::clamp(lines, 1, 2);
    // The field's own frame adds a few pixels around its lines.
    const int field = lines * lineHeight() + 6;
    return 2 * padY + field + (selected ? 8 + timingRowHeight : 0);
}

void CaptionRow::paintEvent(QPaintEvent *)
{
    const bool pill = m_model.activeCaptionID() == m_caption.id || isSelected();
    std::optional<pv::Dyn> fill;
    if (pill)
        fill = Palette::sel;
    else if (isMatch())
        fill = Palette::emberSoft;
    else if (m_hovering)
        fill = Palette::glass2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, pv::color(this, *fill));
    }
    if (m_field->hasFocus()) {
        const QRect under = m_field->geometry();
        painter.fillRect(QRectF(under.left(), under.bottom() + 1, under.width(), 1.5), pv::color(this, Palette::ember));
    }
}

void CaptionRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_pill)
        applyColours(*m_pill);
}

void CaptionRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovering = true;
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
    m_model.setPendingEdit(m_caption.id, m_field->toPlainText());
    refreshLook();
    QWidget::update(); // the focus line under the field
}

void CaptionRow::commit()
{
    const QString text = SubtitlesModel::clampToTwoLines(m_field->toPlainText());
    m_model.updateText(m_caption.id, text, m_undo);
    if (m_field->toPlainText() != text) {
        const QSignalBlocker quiet(m_field);
        m_field->setPlainText(text);
    }
    m_model.clearPendingEdit(m_caption.id);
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
    if (m_timing && m_timing->isVisibleTo(this) != selected)
        m_timing->setVisible(selected);
    // Most calls change nothing (a scroll, another row's state): those leave the row alone, unpainted.
    const bool pill = m_model.activeCaptionID() == m_caption.id || selected;
    const bool match = isMatch();
    if (pill == m_pill && match == m_match)
        return;
    m_pill = pill;
    m_match = match;
    applyColours(pill);
    QWidget::update();
}

void CaptionRow::applyColours(bool pill)
{
    const QColor text = pill ? Palette::selFg : pv::color(this, Palette::fg);
    const QColor time = pill ? QColor(0x9A, 0x9D, 0xA3) : pv::color(this, Palette::fg3);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Text, text);
    m_field->setPalette(fieldPalette);
    QPalette timePalette = m_time->palette();
    timePalette.setColor(QPalette::ButtonText, time);
    m_time->setPalette(timePalette);
    // The dots read on the light pill and on the list's glass alike.
    QPalette menuPalette = m_menuButton->palette();
    menuPalette.setColor(QPalette::ButtonText, pill ? Palette::selFg : pv::color(this, Palette::fg2));
    m_menuButton->setPalette(menuPalette);
}
