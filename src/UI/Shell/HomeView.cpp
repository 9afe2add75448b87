/*
 * Lays out the landing page as one centred column, from the painted mark down to the recent
 * results. A click on a quick-start card hands that card's tool to the context's select(). After
 * construction the view itself reacts to one signal, recentsChanged, by showing or hiding the
 * recent row.
 */
#include "UI/Shell/HomeView.h"

#include "UI/Shell/QuickStartCard.h"
#include "UI/Shell/RecentRow.h"
#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The application mark: an ember tile with a play sign and a soft drop shadow. Decorative.
class AppMark final : public QWidget {
public:
    // The box is 72 + 2 * 20 = 112 on each side, with the mark in the middle. Mouse events pass
    // through to whatever lies beneath.
    explicit AppMark(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("home.mark"));
        // Room for the shadow below the 72-point mark.
        setFixedSize(72 + 2 * shadowPad, 72 + 2 * shadowPad);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF mark(shadowPad, shadowPad, 72, 72);
        // The soft edge comes from six translucent layers, grown by 15 down to 2.5 and shifted 10
        // down. Where all six overlap, their alpha of 10 out of 255 adds up to about 21 percent
        // black, fading outwards as fewer layers reach. The radius grows with the rectangle to
        // keep the corners concentric.
        for (int ring = 6; ring >= 1; --ring) {
            const double grow = ring * 2.5;
            painter.fillPath(pv::shape::rounded(mark.translated(0, 10).adjusted(-grow, -grow, grow, grow), 18 + grow),
                             QColor(0, 0, 0, 10));
        }
        painter.fillPath(pv::shape::rounded(mark, 18), Palette::emberGradient(mark));
        QPainterPath play;
        const QPointF c = mark.center();
        // With the centre at (56, 56) the corners are (46, 42), (72, 56) and (46, 70). The tip
        // reaches farther out than the flat side because a triangle's weight lies towards its flat
        // side.
        play.moveTo(c + QPointF(-10, -14));
        play.lineTo(c + QPointF(16, 0));
        play.lineTo(c + QPointF(-10, 14));
        play.closeSubpath();
        painter.fillPath(play, pv::white(0.95));
    }

private:
    static constexpr int shadowPad = 20;
};

} // namespace

HomeView::HomeView(ShellContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("home"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(32, 0, 32, 40);
    auto *content = new QWidget(this);
    content->setMaximumWidth(760);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The alignment makes the layout centre the content at its preferred size, up to the 760
    // limit, instead of stretching it over the whole view.
    outer->addWidget(content, 0, Qt::AlignCenter);

    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new AppMark(content), 0, Qt::AlignHCenter);

    auto *title = new pv::Label(QStringLiteral("Drop anything to begin"), pv::TypeToken::displayL, content);
    title->setObjectName(QStringLiteral("home.title"));
    title->setColor(Palette::fg);
    stack->addSpacing(24 - 20); // the mark's box already leaves 20 below it for its shadow
    stack->addWidget(title, 0, Qt::AlignHCenter);

    auto *line = new pv::Label(QStringLiteral("Video, audio, images or PDFs. Pellovane shows the tools that fit. "
                                              "Nothing leaves your computer."),
                               pv::TypeToken::body, content);
    line->setObjectName(QStringLiteral("home.line"));
    line->setColor(Palette::fg2);
    line->setMaxLines(0);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stack->addSpacing(8);
    stack->addWidget(line);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(10);
    // The callback copies the tool, since the loop's bindings are gone by the time of a click.
    // Capturing `this` holds because the card is a descendant of the view and is destroyed with
    // it.
    for (const auto &[start, tool] : QuickStarts::cards(QuickStarts::listedTools()))
        cards->addWidget(new QuickStartCard(start, [this, tool = tool] { m_context.select(tool); }, content));
    stack->addSpacing(38);
    stack->addLayout(cards);

    m_recents = new RecentRow(m_context, content);
    stack->addSpacing(26);
    stack->addWidget(m_recents);

    connect(&m_context, &ShellContext::recentsChanged, this, &HomeView::refresh);
    refresh();
}

// Changes visibility alone and leaves the row's contents alone. A hidden row takes no height in
// the column, though the 26 of spacing above it stays.
void HomeView::refresh()
{
    m_recents->setVisible(!m_context.recents().isEmpty());
}
