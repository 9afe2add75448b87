/*
 * Shows what one finished job saved and offers the next steps. The hero stacks its parts in one
 * column, all fed from the spec it keeps, and static helpers do the arithmetic for the summary and
 * the bars. CountingBytes turns a double into a formatted size and fits it to its width. Each show
 * event drives that figure from the input size to the output size, or sets the end value at once
 * when motion is reduced.
 */
#include "UI/Stage/ResultHero.h"

#include "UI/Stage/KeepGoingRow.h"
#include "UI/Stage/ResultActions.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Readable.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/SystemPrefs.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/Format.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont unitFont()
{
    QFont font = StagePaint::font(42, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.84);
    return font;
}

/// One line of coloured runs, centred, read as one sentence.
class RunsLine final : public QWidget, public pv::PaintedText {
public:
    struct Run {
        QString text;
        pv::Dyn color;
        bool semibold = false;
    };
    RunsLine(QList<Run> runs, QWidget *parent) : QWidget(parent), m_runs(std::move(runs))
    {
        setFixedHeight(QFontMetrics(StagePaint::font(16)).height() + 2);
    }
    QSize sizeHint() const override
    {
        double width = 0;
        for (const Run &run : m_runs)
            width += QFontMetricsF(fontOf(run)).horizontalAdvance(run.text);
        // The 2 px are one spare pixel on each side; paintEvent skips the left one with its + 1.
        return {int(std::ceil(width)) + 2, height()};
    }
    QString paintedText() const override
    {
        QString text;
        for (const Run &run : m_runs)
            text += run.text;
        return text;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        double x = (width() - sizeHint().width()) / 2.0 + 1;
        const bool dark = pv::isDark(this);
        for (const Run &run : m_runs) {
            const QFont font = fontOf(run);
            painter.setFont(font);
            const double advance = QFontMetricsF(font).horizontalAdvance(run.text);
            // The box is 1 px wider than the text so that rounding does not cut the last glyph,
            // while x moves on by the exact advance and the runs join without gaps.
            const QRectF box(x, 0, advance + 1, height());
            painter.setPen(pv::readableColor(this, run.color.pick(dark), box));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, run.text);
            x += advance;
        }
    }

private:
    static QFont fontOf(const Run &run) { return StagePaint::font(16, run.semibold ? QFont::DemiBold : QFont::Normal); }
    QList<Run> m_runs;
};

/// The check in a soft ember circle.
class CheckBadge final : public QWidget {
public:
    explicit CheckBadge(QWidget *parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = pv::isDark(this);
        painter.setBrush(Palette::emberSoft.pick(dark));
        QColor edge = Palette::ember.pick(dark);
        edge.setAlphaF(0.6f);
        painter.setPen(QPen(edge, 1.5));
        // Inset by half of the 1.5 px pen, so the stroke stays inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        painter.drawPixmap(QPointF(19, 19), pv::symbolPixmap(QStringLiteral("checkmark"), 26, Palette::ember.pick(dark),
                                                             devicePixelRatioF()));
    }
};

} // namespace

// --- CountingBytes -----------------------------------------------------------------------------------------

CountingBytes::CountingBytes(double value, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("countingBytes"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setValue(value);
}

std::pair<QString, QString> CountingBytes::split(const QString &text)
{
    // The last space is the cut, so spaces within the number stay with it: "1 234 KB" gives "1
    // 234" and "KB".
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}

void CountingBytes::setValue(double value)
{
    const QString before = text();
    m_value = value;
    // The texts are compared, not the values: going from 800.2 to 800.7 truncates to 800 both
    // times, so no change of text is announced.
    if (text() != before)
        paintedTextChanged(this);
    update();
}

QString CountingBytes::text() const
{
    const double whole = std::isfinite(m_value) ? std::trunc(m_value) : 0;
    // The cap lies just below the largest qint64, about 9.22e18; converting a double beyond that
    // range would be undefined. NaN and infinity have already become 0.
    return Format::bytes(whole > 0 ? qint64(std::min(whole, 9.0e18)) : 0);
}

QSize CountingBytes::sizeHint() const
{
    return {520, QFontMetrics(pv::font(pv::TypeToken::displayXL)).height()};
}

void CountingBytes::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [number, unit] = split(text());
    QFont numberFont = pv::font(pv::TypeToken::displayXL);
    QFont unitFace = unitFont();
    const auto widthAt = [&](double scale) {
        QFont n = numberFont, u = unitFace;
        n.setPointSizeF(numberFont.pointSizeF() * scale);
        u.setPointSizeF(unitFace.pointSizeF() * scale);
        return QFontMetricsF(n).horizontalAdvance(number) + (unit.isEmpty() ? 0 : 4 + QFontMetricsF(u).horizontalAdvance(unit));
    };
    double scale = 1;
    // Shrinks in steps of 0.05 until the line fits or about half size is reached. A line still too
    // wide then gets a negative x and overhangs both sides equally.
    while (scale > 0.5 && widthAt(scale) > width())
        scale -= 0.05;
    numberFont.setPointSizeF(numberFont.pointSizeF() * scale);
    unitFace.setPointSizeF(unitFace.pointSizeF() * scale);
    const QFontMetricsF numberMetrics(numberFont);
    const double total = widthAt(scale);
    double x = (width() - total) / 2;
    // Centres the capitals, not the font's line box: height 100 and cap height 60 put the baseline
    // at 80, with 20 px free above and below. The unit stands on the same baseline.
    const double baseline = (height() + numberMetrics.capHeight()) / 2;
    painter.setPen(Palette::fg.pick(pv::isDark(this)));
    painter.setFont(numberFont);
    painter.drawText(QPointF(x, baseline), number);
    if (!unit.isEmpty()) {
        x += numberMetrics.horizontalAdvance(number) + 4;
        painter.setFont(unitFace);
        painter.drawText(QPointF(x, baseline), unit);
    }
}

// --- ResultHero --------------------------------------------------------------------------------------------

class ResultHero::Bars final : public QWidget, public pv::PaintedText {
public:
    Bars(qint64 before, qint64 after, QWidget *parent)
        : QWidget(parent), m_after(ResultHero::afterFraction(before, after)),
          m_spoken(QStringLiteral("Before %1, after %2").arg(Format::bytes(before), Format::bytes(after)))
    {
        setObjectName(QStringLiteral("resultHero.bars"));
        setFixedSize(barsWidth, 9 * 2 + 6);
    }
    // The painted "Before" and "After" with the sizes the bars stand for.
    QString paintedText() const override { return m_spoken; }
    // Row 0 starts at y = 0 and row 1 at 15: two 9 px bars with 6 px between them fill the 24 px
    // height. The track begins after a 48 px label and a 10 px gap, which leaves 400 - 58 = 342
    // px.
    QRectF track(int row) const { return QRectF(48 + 10, row * 15, width() - 58, 9); }
    double afterWidth() const { return ResultHero::barWidth(m_after, track(1).width()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = pv::isDark(this);
        painter.setFont(pv::font(pv::TypeToken::caption));
        // Each label box is 15 px high and starts 3 px above its bar, so their middles meet: -3 +
        // 7.5 = 4.5, half of the 9 px bar.
        const QRectF beforeText(0, -3, 48, 15), afterText(0, 12, 48, 15);
        painter.setPen(pv::readableColor(this, Palette::fg3.pick(dark), beforeText));
        painter.drawText(beforeText, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Before"));
        painter.setPen(pv::readableColor(this, Palette::fg3.pick(dark), afterText));
        painter.drawText(afterText, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("After"));
        const QRectF before = track(0);
        painter.fillPath(pv::shape::capsule(QRectF(before.topLeft(), QSizeF(barWidth(1, before.width()), 9))),
                         Palette::hair.pick(dark));
        const QRectF after(track(1).topLeft(), QSizeF(afterWidth(), 9));
        painter.fillPath(pv::shape::capsule(after), Palette::emberBar(after));
    }

private:
    double m_after;
    QString m_spoken;
};

// The initialisers rely on m_spec being declared before m_figure: the figure reads the stored
// spec, as the parameter has been moved from. The figure starts at the output size and showEvent
// winds it back for the count.
ResultHero::ResultHero(StageServices services, Spec spec, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_spec(std::move(spec)),
      m_figure(new CountingBytes(double(m_spec.afterBytes), this)),
      m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("resultHero"));
    // Names the final size from the start, so the accessible name holds still while the figure
    // counts.
    m_figure->setAccessibleName(Format::bytes(m_spec.afterBytes));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new CheckBadge(this), 0, Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(m_figure);
    column->addSpacing(14);
    column->addWidget(buildSummary(), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    m_bars = new Bars(m_spec.beforeBytes, m_spec.afterBytes, this);
    column->addWidget(m_bars, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(new DragOutFile(services, m_spec.output, m_spec.source, this), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(buildActions(), 0, Qt::AlignHCenter);
    // Without tools the gap is left out along with the row, so the column stays centred on what it
    // shows.
    if (!m_spec.keepGoing.isEmpty()) {
        column->addSpacing(32);
        column->addWidget(buildKeepGoing(), 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

// From 1000 to 995 the saving is 5, and 5 × 200 = 1000 is not above 1000, so nothing shows; at 994
// the product is 1200 and 0.6 rounds to 1. Growth makes the product negative and also yields
// nothing. The 128-bit product cannot overflow.
std::optional<qint64> ResultHero::savedPercent(qint64 before, qint64 after)
{
    // Compared in whole numbers: 0.5 % exactly must show no saving, which doubles cannot promise.
    if (before <= 0 || __int128(before - after) * 200 <= before)
        return std::nullopt;
    return std::llround((1.0 - double(after) / double(before)) * 100.0);
}

QString ResultHero::summaryText(const Spec &spec)
{
    QString text = QStringLiteral("from ") + Format::bytes(spec.beforeBytes);
    if (const auto percent = spec.showsSaving ? savedPercent(spec.beforeBytes, spec.afterBytes) : std::nullopt)
        text += QStringLiteral(" · %1% smaller").arg(*percent);
    if (spec.purpose)
        text += QStringLiteral(" · ready for ") + *spec.purpose;
    return text;
}

// An input size of 0 gives a full bar instead of a division by zero. Growth gives more than 1,
// such as 1200 / 1000 = 1.2, which barWidth limits to the track.
double ResultHero::afterFraction(qint64 before, qint64 after)
{
    return before > 0 ? double(after) / double(before) : 1.0;
}

// In a 342 px track 0.5 gives 171, and 0.01 gives 3.42, raised to 18 so the bar stays visible.
// Fractions of 1 or more, and any that are not finite, take the whole track.
double ResultHero::barWidth(double fraction, double available)
{
    const double width = std::isfinite(fraction) && fraction < 1 ? std::max(0.0, fraction) * available : available;
    return std::max(width, double(minimumBar));
}

double ResultHero::afterBarWidth() const { return m_bars->afterWidth(); }

// Splits the sentence into runs so that only the percentage is ember and semibold. The joined runs
// must read the same as summaryText, which becomes the line's accessible name.
QWidget *ResultHero::buildSummary()
{
    QList<RunsLine::Run> runs{{QStringLiteral("from ") + Format::bytes(m_spec.beforeBytes), Palette::fg2}};
    if (const auto percent = m_spec.showsSaving ? savedPercent(m_spec.beforeBytes, m_spec.afterBytes) : std::nullopt) {
        runs << RunsLine::Run{QStringLiteral(" · "), Palette::fg2};
        runs << RunsLine::Run{QStringLiteral("%1% smaller").arg(*percent), Palette::ember, true};
    }
    if (m_spec.purpose)
        runs << RunsLine::Run{QStringLiteral(" · ready for ") + *m_spec.purpose, Palette::fg2};
    auto *line = new RunsLine(runs, this);
    line->setObjectName(QStringLiteral("resultHero.summary"));
    line->setAccessibleName(summaryText(m_spec));
    return line;
}

QWidget *ResultHero::buildActions()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QUrl url = m_spec.output.outputURL;
    // The click handlers copy the URL but hold the desktop by reference, so the desktop must
    // outlive the buttons.
    pv::Desktop &desktop = m_services.desktop;
    auto *show = new ResultAction(QStringLiteral("Show in Files"), QStringLiteral("folder"), true,
                                  [&desktop, url] { desktop.reveal({url}); }, row);
    show->setObjectName(QStringLiteral("resultHero.show"));
    layout->addWidget(show);
    layout->addWidget(new ShareResultButton(desktop, url, row));
    auto *copy = new ResultAction(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), false,
                                  [&desktop, url] { desktop.copyFiles({url}); }, row);
    copy->setObjectName(QStringLiteral("resultHero.copy"));
    layout->addWidget(copy);
    return row;
}

QWidget *ResultHero::buildKeepGoing()
{
    return new KeepGoingRow(m_spec.keepGoing, m_spec.onKeepGoing, this);
}

void ResultHero::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A value in the spec wins over the system's setting, which is read again at each show.
    const bool reduce = m_spec.reduceMotion.value_or(pv::SystemPrefs::instance().reduceMotion());
    if (reduce) {
        m_figure->setValue(double(m_spec.afterBytes));
        return;
    }
    // Both calls use the key "count", and their order matters: jump puts the figure at the input
    // size, then animate moves it to the output size. This happens at every show, so a hero hidden
    // and shown again counts again; if the output grew, it counts up.
    m_animator->jump(QStringLiteral("count"), double(m_spec.beforeBytes),
                     [this](const QVariant &v) { m_figure->setValue(v.toDouble()); });
    m_animator->animate(QStringLiteral("count"), double(m_spec.afterBytes), pv::Motion::count,
                        [this](const QVariant &v) { m_figure->setValue(v.toDouble()); });
}
