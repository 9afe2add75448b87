/*
 * Loads still frames in the background and paints them side by side. Showing, resizing and a new
 * source all lead to `restartTask`, which returns early for an unchanged task, and otherwise drops
 * the running load and starts another if the plan asks for one. `m_taskKey` names the task last
 * run while shown, `m_loadedKey` the load whose frames are held; painting reads only `m_frames`.
 */
#include "UI/Components/Filmstrip.h"

#include "App/Background/BackgroundWork.h"
#include "App/Previews/FilmstripFrames.h"
#include "DesignSystem/Colors.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"

#include <QFileInfo>
#include <QPainter>

Filmstrip::Filmstrip(QThreadPool &pool, QUrl url, double duration, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_duration(duration), m_work(new BackgroundWork(pool, this))
{
    setObjectName(QStringLiteral("filmstrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(loadDeadline);
    // Dropping the load fires its token, which stops the decode.
    connect(&m_deadline, &QTimer::timeout, this, [this] { dropLoad(); });
}

// Stops the timer and the decode while the members they use still exist.
Filmstrip::~Filmstrip() { dropLoad(); }

void Filmstrip::setSource(const QUrl &url, double duration)
{
    // Repeating the current source must not drop a load that is under way.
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
    // While hidden, a new source is only stored; `showEvent` comes back here and picks it up.
    if (!isVisible())
        return;
    const QString path = m_url.toLocalFile();
    const QString taskKey = FilmstripPlan::taskKey(path, size()) + QLatin1Char('|') + QString::number(m_duration);
    if (taskKey == m_taskKey)
        return;
    m_taskKey = taskKey;
    // Comes before the plan is made, so the old load ends even when the new size or source allows
    // none.
    dropLoad();

    const std::optional<FilmstripPlan> plan =
        FilmstripPlan::make(path, m_duration, size(), m_url.isLocalFile() && QFileInfo(path).isFile());
    if (!plan || plan->loadKey == m_loadedKey)
        return;

    ++m_loadsStarted;
    const auto finished = [this] {
        m_deadline.stop();
        Q_EMIT loadFinished();
    };
    m_work->run<QList<QImage>>(
        [path, times = plan->times, pixels = plan->requestPixels](const CancelToken &cancel) {
            return FilmstripFrames::make(path, times, pixels, cancel);
        },
        [this, finished, loadKey = plan->loadKey](QList<QImage> frames) {
            // With no frames `m_loadedKey` stays as it was, so the same load can be tried again
            // when the view reappears.
            if (!frames.isEmpty()) {
                m_frames = std::move(frames);
                m_loadedKey = loadKey;
                update();
            }
            finished();
        },
        [path, finished](const std::exception_ptr &error) {
            qCWarning(lcViews).noquote() << "No film strip of" << path << Error::describe(error);
            finished();
        });
    m_deadline.start();
}

void Filmstrip::dropLoad()
{
    m_deadline.stop();
    m_work->invalidate();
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
        // Fills the cell and crops the rest: a 160×90 frame in a 50×44 cell becomes about 78×44,
        // and the clip cuts some 14 points off each side.
        QSizeF shown = QSizeF(frame.size()).scaled(cell.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), shown);
        target.moveCenter(cell.center());
        painter.save();
        painter.setClipRect(cell);
        painter.drawImage(target, frame);
        painter.restore();
    }
}
