#include "UI/Stage/StageEditor.h"

#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

/// The card's scrolled page. A scroll area makes a page whose layout has a height for width (a wrapping note)
/// at least as tall as that height, which is the height of everything at its natural size: a preview would
/// then never give up height to a line added above or below it, and the card would scroll instead. The page
/// answers the least height its content can be laid out in, so it fills the card as long as that fits and
/// its content shares out the card's height (the preview taking what the other parts leave); only content
/// that cannot fit even at its least makes the card scroll.
class Page final : public QWidget {
public:
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalMinimumHeightForWidth(width) : QWidget::heightForWidth(width);
    }
};

/// The circled "i" of a note, in `fg2`.
class InfoGlyph final : public QWidget {
public:
    explicit InfoGlyph(QWidget *parent) : QWidget(parent) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool dark = pv::isDark(this);
        StagePaint::paintGlyph(painter, StagePaint::Glyph::infoCircle, rect(), Palette::fg2.pick(dark));
    }
};

} // namespace

StageEditor::StageEditor(const pv::Factory &content, int maxWidth, QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("stageEditor"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(32, 6, 32, 6);
    auto *frame = new pv::GlassFrame(pv::GlassSpec{pv::GlassSpec::Shape::rounded, 24, true, false}, this);
    frame->setMaximumWidth(maxWidth);
    outer->addWidget(frame);
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(0, 0, 0, 0);
    m_scroll->setParent(frame);
    m_scroll->setObjectName(QStringLiteral("stageEditor.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *padded = new Page;
    auto *padding = new QVBoxLayout(padded);
    padding->setContentsMargins(20, 20, 20, 20);
    if (content)
        padding->addWidget(content(padded));
    m_scroll->setWidget(padded);
    // After setWidget, which turns the fill on: a filled page would cover the glass with a square of the
    // window colour, hiding its rounded corners.
    padded->setAutoFillBackground(false);
    inside->addWidget(m_scroll);
}

StageNote::StageNote(const QString &text, const QString &symbol, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stageNote"));
    setAccessibleName(text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    if (symbol == QLatin1String("info.circle"))
        row->addWidget(new InfoGlyph(this), 0, Qt::AlignVCenter);
    else
        row->addWidget(new pv::SymbolView(symbol, 12, Palette::fg2, this), 0, Qt::AlignVCenter);
    auto *label = new pv::Label(text, pv::TypeToken::smallStrong, this);
    label->setObjectName(QStringLiteral("stageNote.text"));
    label->setAccessibleName(text);
    label->setColor(Palette::fg2);
    label->setMaxLines(2);
    row->addWidget(label, 1);
}

void StageNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    pv::paintGlass(painter, this, rect(), pv::GlassSpec{pv::GlassSpec::Shape::capsule, 0, false, false});
}
