/*
 * Shows one media file in a box fitted to its proportions, stacking a picture or waveform, a video
 * surface and either a veil or small controls. Widgets are built once per file, while the player
 * controller exists only while the preview is shown: showing creates it, hiding or destroying
 * tears it down, and its signals drive refresh, which updates the chip, waveform and positions. A
 * caller may take the running controller away, after which the preview makes no other until it
 * gets a different file.
 */
#include "UI/Stage/FilePreview.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/Waveform.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/TransportBar.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Shape.h"
#include "Util/Format.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>

#include <utility>

namespace {

constexpr int inset = 14;
// Shared by the thumbnail, the veil and the box's shadow so that their corners coincide.
constexpr double radius = 24;

bool isVideoOrAudio(const FileItem &file) { return file.kind == FileKind::video || file.kind == FileKind::audio; }

} // namespace

class FilePreview::Veil final : public QWidget {
public:
    explicit Veil(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha truncates to 114 of 255, about 45% black.
        painter.fillPath(pv::shape::rounded(rect(), radius), QColor(0, 0, 0, int(0.45 * 255)));
    }
};

FilePreview::FilePreview(StageServices services, Spec spec, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_spec(std::move(spec)),
      m_box(new QWidget(this)),
      m_boxShadow(pv::GlassSpec{pv::GlassSpec::Shape::rounded, radius, true, false})
{
    setObjectName(QStringLiteral("filePreview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_box->setObjectName(QStringLiteral("filePreview.media"));
    m_box->installEventFilter(this);
    build();
}

// Runs while the surface and transport still exist; QWidget's destructor deletes the children only
// afterwards.
FilePreview::~FilePreview() { tearDown(); }

double FilePreview::aspect(const FileItem &file)
{
    if (file.kind == FileKind::audio)
        return 2.6;
    if (file.pixelSize && file.pixelSize->width() > 0 && file.pixelSize->height() > 0)
        return file.pixelSize->width() / file.pixelSize->height();
    if (file.kind == FileKind::pdf)
        return 17.0 / 22.0;
    return 16.0 / 9.0;
}

std::optional<QString> FilePreview::formatChip(const FileItem &file)
{
    QStringList parts;
    if (file.pixelSize)
        parts << Format::resolution(*file.pixelSize);
    if (file.codecSummary)
        parts << *file.codecSummary;
    // No value rather than an empty string, so that build() creates no blank chip.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

bool FilePreview::isPlayable(const FileItem &file)
{
    // A missing file or a directory fails isFile, so such an item keeps its still picture and gets
    // no player.
    return isVideoOrAudio(file) && file.url.isLocalFile() && QFileInfo(file.url.toLocalFile()).isFile();
}

void FilePreview::build()
{
    // Media first (back), decorations last (front): sibling order is the drawing order.
    const FileItem &file = m_spec.file;
    if (file.kind == FileKind::audio) {
        m_backdrop = new AudioBackdrop(m_services.waveforms, file.url, m_box);
    } else {
        m_thumbnail = new MediaThumbnail(m_services.thumbnails,
                                         {file.url, file.kind, radius, MediaThumbnail::ContentMode::fill,
                                          Qt::AlignCenter, 1200},
                                         m_box);
        m_thumbnail->setObjectName(QStringLiteral("filePreview.thumbnail"));
    }
    if (file.kind == FileKind::video) {
        m_surface = new PlayerSurface(m_box);
        m_surface->setObjectName(QStringLiteral("filePreview.player"));
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_spec.dimmed) {
        // The veil is created before the overlay so the overlay stays bright on top of it. A
        // dimmed preview gets no chips, remove button or transport. The overlay callback must
        // return a widget here, because its name is read at once.
        m_veil = new Veil(m_box);
        if (m_spec.overlay) {
            m_overlay = m_spec.overlay(m_box);
            m_overlay->setObjectName(m_overlay->objectName().isEmpty() ? QStringLiteral("filePreview.overlay")
                                                                       : m_overlay->objectName());
        }
    } else {
        // Created ahead of the chips and buttons, which therefore stay above it.
        if (m_spec.overlay)
            m_overlay = m_spec.overlay(m_box);
        if (file.kind == FileKind::video) {
            if (const auto chip = formatChip(file)) {
                m_formatChip = new PreviewChip(*chip, m_box);
                m_formatChip->setObjectName(QStringLiteral("filePreview.formatChip"));
            }
        }
        if (isVideoOrAudio(file) && file.durationSeconds) {
            m_durationChip = new PreviewChip(Format::duration(*file.durationSeconds), m_box);
            m_durationChip->setObjectName(QStringLiteral("filePreview.durationChip"));
        }
        if (m_spec.onRemove) {
            m_remove = new RemoveButton(m_spec.onRemove, m_box);
            m_remove->setObjectName(QStringLiteral("filePreview.remove"));
        }
        // Starts without a controller; setUp() attaches one once the preview is shown.
        if (isVideoOrAudio(file))
            m_transport = new TransportBar(nullptr, file.durationSeconds.value_or(0), m_box);
    }
    setAccessibleName(file.displayName());
    layoutBox();
}

void FilePreview::setFile(const FileItem &file)
{
    if (file == m_spec.file)
        return;
    // Has to come before the widgets are dropped, because detaching the player still uses the
    // surface and transport pointers.
    tearDown();
    m_handedOver = false; // another file gets a player of its own
    // Later, not now: the old remove button's click may be what led here.
    const QList<QWidget *> old = m_box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : old) {
        child->hide();
        child->deleteLater();
    }
    // build() sets only the pointers the new file needs. One left over from the old file would
    // dangle after the deferred deletion and still be used by layoutBox().
    m_thumbnail = nullptr;
    m_backdrop = nullptr;
    m_surface = nullptr;
    m_veil = nullptr;
    m_overlay = nullptr;
    m_formatChip = m_durationChip = nullptr;
    m_remove = nullptr;
    m_transport = nullptr;
    m_spec.file = file;
    build();
    // Children added to an already visible parent stay hidden until shown. The old ones are
    // skipped, as they are only waiting for deletion.
    for (QWidget *child : m_box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!old.contains(child))
            child->show();
    if (isVisible())
        setUp();
}

void FilePreview::setUp()
{
    // Repeated calls are harmless: an existing controller is kept, and after takeController() a
    // hide and show does not start a second player for the same file.
    if (m_controller || m_handedOver || !isPlayable(m_spec.file))
        return;
    m_controller = new HeroPlayerController(m_spec.file.url, m_spec.file.durationSeconds.value_or(0), this);
    connect(m_controller, &HeroPlayerController::playheadChanged, this, &FilePreview::refresh);
    connect(m_controller, &HeroPlayerController::durationChanged, this, &FilePreview::refresh);
    if (m_surface && !m_spec.dimmed)
        m_surface->setController(m_controller);
    if (m_transport)
        m_transport->setController(m_controller);
    refresh();
}

HeroPlayerController *FilePreview::detachController()
{
    // The surface and transport let go first, so neither keeps a pointer to a controller that is
    // about to be deleted or given away. The member is null on return.
    if (m_surface)
        m_surface->setPlayer(nullptr);
    if (m_transport)
        m_transport->setController(nullptr);
    return std::exchange(m_controller, nullptr);
}

HeroPlayerController *FilePreview::takeController()
{
    if (!m_controller)
        return nullptr;
    HeroPlayerController *controller = detachController();
    // Set before anything can call setUp() again. Disconnecting stops the controller's later
    // signals from refreshing this preview, and clearing the parent makes the caller its owner;
    // otherwise it would die with the preview.
    m_handedOver = true;
    disconnect(controller, nullptr, this, nullptr);
    controller->setParent(nullptr);
    refresh();
    return controller;
}

QVideoFrame FilePreview::shownFrame() const
{
    return m_surface && m_controller ? m_surface->videoSink()->videoFrame() : QVideoFrame();
}

void FilePreview::tearDown()
{
    if (!m_controller)
        return;
    HeroPlayerController *controller = detachController();
    controller->tearDown();
    // Deletion waits for the event loop, so a controller signal still being delivered can finish.
    controller->deleteLater();
}

void FilePreview::refresh()
{
    if (m_durationChip && m_controller)
        m_durationChip->setText(Format::duration(m_controller->duration()));
    if (m_backdrop)
        m_backdrop->waveform()->setProgress(playedFraction());
    // A new duration text can change the chip's width, so its right-aligned position is worked out
    // again.
    layoutBox();
}

double FilePreview::playedFraction() const
{
    // Guards the division while there is no player or its length is unknown. A playhead of 30 in
    // 120 gives 0.25, and one past the end is held to 1.
    if (!m_controller || m_controller->duration() <= 0)
        return 0;
    return std::clamp(m_controller->playhead() / m_controller->duration(), 0.0, 1.0);
}

void FilePreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setUp();
}

void FilePreview::hideEvent(QHideEvent *event)
{
    tearDown();
    QWidget::hideEvent(event);
}

void FilePreview::resizeEvent(QResizeEvent *)
{
    const double ratio = aspect(m_spec.file);
    // Fits the largest box of the file's ratio into the capped room, width first. In a room of 700
    // × 300 with ratio 2, full width would need a height of 350, so the height wins and the box is
    // 600 × 300, centred.
    const QSizeF room(std::min(width(), maxWidth), std::min(height(), maxHeight));
    QSizeF box(room.width(), room.width() / ratio);
    if (box.height() > room.height())
        box = QSizeF(room.height() * ratio, room.height());
    m_box->setGeometry(QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box).toRect());
}

bool FilePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        // The layers are placed by hand, so they must follow each size change of the box. The
        // event is then passed on, not consumed.
        if (event->type() == QEvent::Resize)
            layoutBox();
        m_boxShadow.cardEvent(*m_box, *event);
    }
    return QWidget::eventFilter(watched, event);
}

void FilePreview::layoutBox()
{
    const QRect all = m_box->rect();
    for (QWidget *layer : {static_cast<QWidget *>(m_thumbnail), static_cast<QWidget *>(m_backdrop),
                           static_cast<QWidget *>(m_surface), m_veil, m_overlay})
        if (layer)
            layer->setGeometry(all);
    if (m_formatChip) {
        m_formatChip->resize(m_formatChip->sizeHint());
        m_formatChip->move(inset, inset);
    }
    // `right` is the edge the next item ends at. With a 400 px box and a 28 px remove button it
    // goes from 386 to 358, then 350 after the gap; without the button the duration chip ends at
    // 386.
    int right = all.width() - inset;
    if (m_remove) {
        m_remove->resize(m_remove->sizeHint());
        right -= m_remove->width();
        m_remove->move(right, inset + (PreviewChip::chipHeight - m_remove->height()) / 2);
        right -= 8;
    }
    if (m_durationChip) {
        m_durationChip->resize(m_durationChip->sizeHint());
        m_durationChip->move(right - m_durationChip->width(), inset);
    }
    if (m_transport)
        m_transport->setGeometry(inset, all.height() - inset - TransportBar::barHeight,
                                 std::max(0, all.width() - 2 * inset), TransportBar::barHeight);
}
