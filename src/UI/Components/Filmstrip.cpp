#include "UI/Components/Filmstrip.h"

#include "UI/Components/WhenResult.h"

#include "DesignSystem/Colors.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"

#include <QFileInfo>
#include <QPainter>

Filmstrip::Filmstrip(QThreadPool &pool, QUrl url, double duration, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_duration(duration), m_loads(pool)
{
    setObjectName(QStringLiteral("filmstrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(loadDeadline);
    // Cancelling the future fires the load's token, which stops the decode.
    connect(&m_deadline, &QTimer::timeout, this, [this] { dropLoad(); });
}

Filmstrip::~Filmstrip() { dropLoad(); }

void Filmstrip::setSource(const QUrl &url, double duration)
{
    if (url == m_url && duration == m_duration)
        return;
    m_url = url;
    m_duration = duration;
    restartTask();
}

void Filmstrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restartTask();
}

void Filmstrip::hideEvent(QHideEvent *event)
{
    dropLoad();
    m_taskKey.clear(); // the task runs again when the view reappears; the load key spares the work
    QWidget::hideEvent(event);
}

void Filmstrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    restartTask();
}

void Filmstrip::restartTask()
{
    if (!isVisible())
        return;
    const QString path = m_url.toLocalFile();
    const QString taskKey = FilmstripPlan::taskKey(path, size()) + QLatin1Char('|') + QString::number(m_duration);
    if (taskKey == m_taskKey)
        return;
    m_taskKey = taskKey;
    dropLoad();

    const std::optional<FilmstripPlan> plan =
        FilmstripPlan::make(path, m_duration, size(), m_url.isLocalFile() && QFileInfo(path).isFile());
    if (!plan || plan->loadKey == m_loadedKey)
        return;

    ++m_loadsStarted;
    const quint64 generation = ++m_generation;
    m_future = m_loads.start<QList<QImage>>(
        taskKey, [path, plan = *plan](const CancelToken &cancel) { return std::optional(makeFrames(path, plan, cancel)); },
        [](const QList<QImage> &) {});
    m_deadline.start();
    whenResult(m_future, this, [this, generation, loadKey = plan->loadKey](const std::optional<QList<QImage>> &frames) {
        if (generation != m_generation)
            return; // a dropped or older load
        m_deadline.stop();
        if (frames && !frames->isEmpty()) {
            m_frames = *frames;
            m_loadedKey = loadKey;
            update();
        }
        Q_EMIT loadFinished();
    });
}

void Filmstrip::dropLoad()
{
    ++m_generation;
    m_deadline.stop();
    if (m_future.isRunning())
        m_future.cancel();
    m_future = {};
}

QList<QImage> Filmstrip::makeFrames(const QString &path, const FilmstripPlan &plan, const CancelToken &cancel)
{
    QList<QImage> frames;
    try {
        ImageGenerator generator(path, cancel);
        generator.setMaximumSize(plan.requestPixels);
        generator.setAccuracy(ImageGenerator::Accuracy::keyFrame);
        int failed = 0;
        QString firstFailure;
        for (const double seconds : plan.times) {
            cancel.throwIfCancelled();
            try {
                frames << generator.imageAt(seconds);
            } catch (const MediaError &error) {
                // One frame that cannot be made leaves a gap the others widen to fill.
                if (failed++ == 0)
                    firstFailure = QString::fromUtf8(error.what());
            }
        }
        if (failed > 0)
            qCWarning(lcMedia).noquote() << QStringLiteral("Film strip of %1: %2 of %3 frames could not be made: %4")
                                                .arg(path)
                                                .arg(failed)
                                                .arg(plan.count)
                                                .arg(firstFailure);
    } catch (const MediaError &error) {
        qCWarning(lcMedia) << "No film strip:" << error.what();
    }
    return frames;
}

void Filmstrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (m_frames.isEmpty()) {
        painter.fillRect(area, pv::color(this, Palette::quaternary));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frames stored share the width, so a strip with a few missing frames still fills the row.
    const double slot = area.width() / m_frames.size();
    for (int i = 0; i < m_frames.size(); ++i) {
        const QImage &frame = m_frames.at(i);
        const QRectF cell(area.left() + i * slot, area.top(), slot, area.height());
        QSizeF shown = QSizeF(frame.size()).scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), shown);
        target.moveCenter(cell.center());
        painter.save();
        painter.setClipRect(cell);
        painter.drawImage(target, frame);
        painter.restore();
    }
}
