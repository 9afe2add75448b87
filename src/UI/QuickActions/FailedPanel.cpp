/*
 * Shows the failure card, whose widgets are built once and then refilled. The constructor lays out
 * the mark beside two empty labels, and setModel() puts in the texts, so the owner has to call it
 * before showing the card. Later failures reuse the same labels.
 */
#include "UI/QuickActions/FailedPanel.h"

#include "UI/QuickActions/HUDText.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

/// The circled exclamation mark, 18 points, in the failure colour.
class FailureMark final : public QWidget {
public:
    explicit FailureMark(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(18, 18);
        // Mouse events on the mark go to the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Looks the failure colour up at every paint instead of storing it, so a repaint uses the
    // colour current for this widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        StagePaint::paintGlyph(painter, StagePaint::Glyph::exclamationCircle, QRectF(rect()),
                               pv::color(this, Palette::fail));
    }
};

} // namespace

FailedPanel::FailedPanel(QWidget *parent) : HUDCard(new QHBoxLayout, parent)
{
    setObjectName(QStringLiteral("failedPanel"));
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->setSpacing(12);
    // Aligned to the top, so the mark stays level with the headline when the detail makes the card
    // taller.
    row->addWidget(new FailureMark(this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_headline = HUDText::label(QString(), TypeToken::title2, QStringLiteral("failedPanel.headline"), this);
    m_headline->setColor(Palette::fg);
    m_detail = HUDText::label(QString(), TypeToken::small, QStringLiteral("failedPanel.detail"), this);
    m_detail->setColor(Palette::fg2);
    m_detail->setMaxLines(0);
    texts->addWidget(m_headline);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
}

void FailedPanel::setModel(const QuickActionHUDModel &model)
{
    HUDText::setText(m_headline, model.headline);
    // A missing detail also clears the text of the previous failure; hiding the label then frees
    // its row in the layout.
    HUDText::setText(m_detail, model.detail.value_or(QString()));
    m_detail->setVisible(model.detail.has_value());
}
