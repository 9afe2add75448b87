/*
 * Presents the outcome of a finished batch: a header with sizes or custom text, a summary line and
 * a row of actions. The constructor builds these once from the spec, which is not changed
 * afterwards, and tints the button icons last. The first show then sets the final size, counting
 * down to it from the original size when the card compares the two. Opening and revealing results
 * go through the Desktop passed in, which is held by reference and must outlive the card.
 */
#include "UI/Components/ResultCard.h"

#include "UI/Components/DragHandle.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/SystemPrefs.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/Format.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

pv::Label *namedLabel(const QString &text, pv::TypeToken token, const char *name, QWidget *parent)
{
    auto *label = new pv::Label(text, token, parent);
    label->setObjectName(QLatin1String(name));
    label->setElide(Qt::ElideNone);
    return label;
}

QPushButton *actionButton(const QString &title, const QString &symbol, bool prominent, const char *name,
                          QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    // Only the symbol's name is stored here; the icon itself is made by tintSymbols, which reads
    // this property and pvKind.
    button->setProperty("pvSymbol", symbol);
    button->setProperty("pvKind", prominent ? QStringLiteral("prominent") : QStringLiteral("bordered"));
    button->setProperty("pvSize", QStringLiteral("large"));
    button->setAutoDefault(false);
    return button;
}

/// A box at 5 % of the foreground behind the custom detail text.
class DetailBox final : public QWidget {
public:
    explicit DetailBox(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = pv::color(this, Palette::fg);
        fill.setAlphaF(0.05);
        painter.fillPath(pv::shape::rounded(rect(), 10), fill);
    }
};

} // namespace

QString ResultCard::countText(int successCount, int totalCount)
{
    // With 3 of 5 done the text is the progress wording plus \" done\"; with all done it is \"1
    // file\" or \"5 files\".
    if (successCount < totalCount)
        return Format::progress(successCount, totalCount) + QStringLiteral(" done");
    return QString::number(successCount) + (successCount == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

QString ResultCard::summaryText(const Spec &spec)
{
    const QString count = countText(spec.successCount, spec.totalCount);
    // A custom header shows no size, so the summary carries it, whatever the style.
    if (spec.headline || spec.detailText)
        return Format::bytes(spec.afterBytes) + QStringLiteral(" · ") + count;
    if (spec.style == Style::sizeReduction) {
        // From 1000 bytes to 600, 400 are reported as saved. When the output is as large as the
        // input or larger, nothing is claimed and only the count remains.
        const qint64 saved = spec.beforeBytes - spec.afterBytes;
        if (saved >= 1)
            return QStringLiteral("Saved ") + Format::bytes(saved) + QStringLiteral(" · ") + count;
    }
    return count;
}

ResultCard::ResultCard(pv::Desktop &desktop, Spec spec, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_spec(std::move(spec)), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("resultCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    auto *summary = namedLabel(summaryText(m_spec), pv::TypeToken::bodyEmphasis, "resultCard.summary", this);
    // The accent as a text: its lighter dark variant reads over the dark appearance's surfaces.
    summary->setColor(Palette::ember);
    layout->addWidget(summary);
    layout->addWidget(buildActions());
    // Has to follow buildActions, because it works on the buttons that exist at that moment.
    tintSymbols();
}

void ResultCard::tintSymbols()
{
    // The search covers all descendants, so a push button added anywhere in the card needs both
    // properties set to get its icon.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const bool prominent = button->property("pvKind").toString() == QLatin1String("prominent");
        // The icon is a pixmap with its colour fixed when drawn. The foreground colour depends on
        // the appearance, so the icons are drawn again on each palette change.
        const QColor tint = prominent ? QColor(Qt::white) : pv::color(this, Palette::fg);
        constexpr int side = 16;
        button->setIcon(pv::symbolPixmap(button->property("pvSymbol").toString(), side, tint, devicePixelRatioF()));
        button->setIconSize(QSize(side, side));
    }
}

void ResultCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintSymbols();
}

QWidget *ResultCard::buildHeader()
{
    auto *header = new QWidget(this);
    // Either custom text replaces the size figures altogether. m_after then stays null, as it does
    // for the output style, and the code that updates it has to check.
    if (m_spec.headline || m_spec.detailText) {
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        if (m_spec.headline) {
            auto *headline = namedLabel(*m_spec.headline, pv::TypeToken::title, "resultCard.headline", header);
            headline->setMaxLines(0);
            column->addWidget(headline);
        }
        if (m_spec.detailText) {
            auto *box = new DetailBox(header);
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(16, 16, 16, 16);
            auto *detail = namedLabel(*m_spec.detailText, pv::TypeToken::body, "resultCard.detail", box);
            detail->setMaxLines(7);
            boxLayout->addWidget(detail);
            column->addWidget(box);
        }
        return header;
    }
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (m_spec.style == Style::output) {
        row->addWidget(namedLabel(Format::bytes(m_spec.afterBytes), pv::TypeToken::display, "resultCard.figure", header));
    } else {
        auto *before = namedLabel(Format::bytes(m_spec.beforeBytes), pv::TypeToken::display, "resultCard.before", header);
        before->setColor(Palette::secondaryLabel);
        row->addWidget(before, 0, Qt::AlignBottom);
        row->addWidget(new pv::SymbolView(QStringLiteral("arrow.right"), 20, Palette::secondaryLabel, header), 0,
                       Qt::AlignVCenter);
        // This text is provisional: showEvent writes the size to display before the card is first
        // painted.
        m_after = namedLabel(Format::bytes(m_shownAfter), pv::TypeToken::display, "resultCard.after", header);
        row->addWidget(m_after, 0, Qt::AlignBottom);
    }
    row->addStretch();
    return header;
}

QWidget *ResultCard::buildActions()
{
    auto *actions = new QWidget(this);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *reveal = actionButton(QStringLiteral("Show in Files"), QStringLiteral("folder"), true, "resultCard.reveal",
                                actions);
    connect(reveal, &QPushButton::clicked, this, &ResultCard::revealResults);
    row->addWidget(reveal);
    if (!m_spec.results.isEmpty()) {
        // Open and the drag handle both stand for the first result only, while Show in Files
        // covers them all. Without results neither is created.
        const QUrl first = m_spec.results.first().outputURL;
        auto *open = actionButton(QStringLiteral("Open"), QStringLiteral("play.circle"), false, "resultCard.open",
                                  actions);
        connect(open, &QPushButton::clicked, this, [this, first] { m_desktop.open(first); });
        row->addWidget(open);
        row->addWidget(new DragHandle(first, actions));
    }
    row->addStretch();
    // The button exists only when there is a callback, so its handler can call it unchecked.
    if (m_spec.onStartOver) {
        auto *startOver = actionButton(m_spec.startOverTitle, QStringLiteral("arrow.uturn.left"), false,
                                       "resultCard.startOver", actions);
        startOver->setToolTip(QStringLiteral("Clear these results and start a new batch"));
        connect(startOver, &QPushButton::clicked, this, [this] { m_spec.onStartOver(); });
        row->addWidget(startOver);
    }
    return actions;
}

void ResultCard::revealResults()
{
    QList<QUrl> outputs;
    for (const FileResult &result : m_spec.results)
        outputs << result.outputURL;
    // All outputs go over in a single call, and with no results the click does nothing.
    if (!outputs.isEmpty())
        m_desktop.reveal(outputs);
}

void ResultCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as returning to a hidden panel, keep the final figure and do not count
    // again.
    if (m_didAnimate)
        return;
    m_didAnimate = true;
    // Both paths below set the figure through this one function. Sizes travel as doubles, which
    // hold whole bytes exactly up to 2^53, and fractions in between are cut off.
    const auto apply = [this](const QVariant &value) {
        m_shownAfter = qint64(value.toDouble());
        if (m_after)
            m_after->setText(Format::bytes(m_shownAfter));
    };
    // A value in the spec overrides the system's reduced-motion setting.
    const bool reduce = m_spec.reduceMotion.value_or(pv::SystemPrefs::instance().reduceMotion());
    // Counting makes sense only where the before and after figures are both on the card, so the
    // output style and custom headers go straight to the end value.
    if (m_spec.style == Style::sizeReduction && !reduce && !(m_spec.headline || m_spec.detailText)) {
        // The jump sets the starting point. For 1000 bytes reduced to 600, the figure starts at
        // 1000 and runs to 600.
        m_animator->jump(QStringLiteral("after"), double(m_spec.beforeBytes), apply);
        m_animator->animate(QStringLiteral("after"), double(m_spec.afterBytes), pv::Motion::count, apply);
    } else {
        m_animator->jump(QStringLiteral("after"), double(m_spec.afterBytes), apply);
    }
}

void ResultCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = pv::shape::rounded(rect(), 14);
    pv::surface::fill(painter, this, shape, pv::color(this, Palette::groupedSurface));
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    // A 1-px pen is centred on its path, so insetting by half a pixel keeps the whole line inside
    // the card. The radius shrinks by the same half, from 14 to 13.5, to stay parallel to the
    // filled edge.
    painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13.5));
}
