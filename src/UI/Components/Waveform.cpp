/*
 * Draws audio levels as a row of rounded bars, coloured up to the playback position, and a
 * gradient backdrop that holds such a row. Loading follows visibility: showing the widget starts a
 * load and hiding it drops the load. Each load and each drop raises m_generation, so a result is
 * taken only if nothing has happened since it was asked for. Without levels the bars are still
 * drawn, at their least height.
 */
#include "UI/Components/Waveform.h"

#include "UI/Components/WhenResult.h"

#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/WaveformCache.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

QList<Waveform::Bar> Waveform::bars(const QList<float> &levels, QSizeF size, double progress)
{
    const int count = std::max<int>(minimumBars, int(levels.size()));
    const double step = size.width() / count;
    // At 240 wide with 60 bars the step is 4, the bar 2.2 and the inset 0.9. In a narrow widget
    // the floor of 1.5 can exceed the step; the inset then turns negative, which keeps each bar
    // centred in its slot.
    const double width = std::max(0.55 * step, 1.5);
    const double inset = (step - width) / 2;
    const double centre = size.height() / 2;
    QList<Bar> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double level = i < levels.size() ? double(levels[i]) : 0.0;
        const double height = std::max(level * size.height() * 0.92, 3.0);
        // A bar counts as played once progress reaches its middle: with 10 bars the first changes
        // at 0.05. NaN means no position, so no bar is played.
        const bool played = !std::isnan(progress) && progress >= (i + 0.5) / count;
        result.push_back({QRectF(step * i + inset, centre - height / 2, width, height), played});
    }
    return result;
}

Waveform::Waveform(WaveformCache &cache, QUrl url, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_url(std::move(url)), m_levels(cache.cached(m_url))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Waveform::~Waveform() { dropLoad(); }

void Waveform::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    dropLoad();
    m_url = url;
    // While hidden, nothing is loaded here; showEvent does it later with the new address.
    if (isVisible())
        startLoad(); // the old levels stay drawn until the new ones arrive
}

void Waveform::setProgress(double progress)
{
    m_progress = progress;
    update();
}

void Waveform::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

void Waveform::startLoad()
{
    // Levels already in the cache are used at once, without a future.
    if (const auto stored = m_cache.cached(m_url)) {
        m_levels = stored;
        update();
        return;
    }
    const quint64 generation = ++m_generation;
    m_future = m_cache.load(m_url);
    whenResult(m_future, this, [this, generation](const std::optional<QList<float>> &levels) {
        if (generation != m_generation)
            return;
        m_levels = levels;
        update();
    });
}

void Waveform::dropLoad()
{
    // Raised before cancelling, so a result already on its way is ignored even if the cancel comes
    // too late.
    ++m_generation;
    if (m_future.isRunning())
        m_future.cancel();
    m_future = {};
}

void Waveform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startLoad();
}

void Waveform::hideEvent(QHideEvent *event)
{
    dropLoad();
    QWidget::hideEvent(event);
}

void Waveform::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Bar &bar : bars(m_levels.value_or(QList<float>()), size(), m_progress))
        painter.fillPath(pv::shape::rounded(bar.rect, bar.rect.width() / 2), bar.played ? Palette::emberTop : m_tint);
}

AudioBackdrop::AudioBackdrop(WaveformCache &cache, const QUrl &file, QWidget *parent)
    : QWidget(parent), m_waveform(new Waveform(cache, file, this))
{
}

void AudioBackdrop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bottom margin is larger, so the bars sit above the backdrop's middle.
    m_waveform->setGeometry(rect().adjusted(32, 32, -32, -78));
}

void AudioBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x2A, 0x1A, 0x2E));
    gradient.setColorAt(1, QColor(0x14, 0x15, 0x18));
    painter.fillRect(rect(), gradient);
}
