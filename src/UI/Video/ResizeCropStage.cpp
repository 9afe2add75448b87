/*
 * Shows the first listed clip with a crop box and keeps that view in step with the models.
 * ResizeCropEditor::refresh() prepares the model for a new first clip, hands over the picture size
 * once known, and picks the reading view or the crop preview. A box dragged in the preview goes
 * into the model's options, and follow() carries the options back to the overlay. The preview
 * places its children by hand, so the still and the crop box share one rectangle.
 */
#include "UI/Video/ResizeCropStage.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Video/CropOverlay.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr int maxPreviewWidth = 780;
constexpr int maxPreviewHeight = 440;

// The still of the clip fitted to its aspect within 780 × 440, the crop box exactly over the picture, and the
// remove button in the picture's top-right corner.
class CropPreview final : public QWidget {
public:
    // The aspect is width over height and must be above zero, since fitted() divides by it. The
    // vertical size policy is fixed because heightForWidth() decides the height.
    CropPreview(ThumbnailCache &thumbnails, const FileItem &file, double aspect, ResizeCropModel &resize,
                std::function<void()> onRemove, QWidget *parent)
        : QWidget(parent), m_aspect(aspect), m_resize(resize)
    {
        setObjectName(QStringLiteral("resizeCropStage.preview"));
        m_still = new MediaThumbnail(thumbnails, {file.url, FileKind::video, 24, MediaThumbnail::ContentMode::fill,
                                                  Qt::AlignCenter, 1200}, this);
        m_still->setObjectName(QStringLiteral("resizeCropStage.still"));
        const ResizeCropOptions &options = resize.options();
        m_overlay = new CropOverlay(options.cropNorm, CropAspects::ratio(options.aspect),
                                    options.aspect != CropAspect::original, 30, [&resize](const QRectF &box) {
                                        // Starts from the model's options at the time of the drag,
                                        // so a shape or output size changed since construction is
                                        // kept.
                                        ResizeCropOptions next = resize.options();
                                        next.cropNorm = box;
                                        resize.setOptions(next);
                                    }, this);
        m_remove = new RemoveButton(std::move(onRemove), this);
        m_remove->setObjectName(QStringLiteral("resizeCropStage.remove"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    CropOverlay *overlay() const { return m_overlay; }

    // After construction the overlay learns of a new shape or box only through this call. With the
    // original shape there is no crop to edit, so the box is locked.
    void follow()
    {
        const ResizeCropOptions &options = m_resize.options();
        m_overlay->setRatio(CropAspects::ratio(options.aspect));
        m_overlay->setEditable(options.aspect != CropAspect::original);
        m_overlay->setCropNorm(options.cropNorm);
    }

    bool hasHeightForWidth() const override { return true; }
    // Same calculation as in resizeEvent(), so the layout reserves just the height the picture
    // fills.
    int heightForWidth(int width) const override { return fitted(width).height(); }
    QSize sizeHint() const override { return fitted(maxPreviewWidth).size(); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect box = fitted(width());
        // Centred across and flush with the top: a picture 248 wide in 780 starts at x = 266.
        const QRect placed(QPoint((width() - box.width()) / 2, 0), box.size());
        m_still->setGeometry(placed);
        m_overlay->setGeometry(placed);
        const QSize button = m_remove->sizeHint();
        // QRect::right() is left + width - 1, hence the + 1 that makes the gap to the picture's
        // edge 14 pixels.
        m_remove->setGeometry(placed.right() - 14 - button.width() + 1, placed.top() + 14, button.width(), button.height());
        // The overlay covers the same area, so the button has to lie above it to be clicked.
        m_remove->raise();
    }

private:
    // Fits the width first and the height second. At 780 wide a 16:9 clip gets 780 × 439; a 9:16
    // clip would be 1387 high, so the height is held to 440 and the width becomes 248.
    QRect fitted(int available) const
    {
        const double width = std::min<double>(available, maxPreviewWidth);
        double w = width;
        double h = w / m_aspect;
        if (h > maxPreviewHeight) {
            h = maxPreviewHeight;
            w = h * m_aspect;
        }
        return QRect(0, 0, int(std::lround(w)), int(std::lround(h)));
    }

    double m_aspect;
    ResizeCropModel &m_resize;
    MediaThumbnail *m_still;
    CropOverlay *m_overlay;
    RemoveButton *m_remove;
};

// The editor of the first listed clip: the one-clip note, then the crop preview, or the clip being read.
class ResizeCropEditor final : public QWidget {
public:
    ResizeCropEditor(AppModel &app, ResizeCropModel &resize, StageServices services, QWidget *parent)
        : QWidget(parent), m_app(app), m_resize(resize), m_services(services)
    {
        setObjectName(QStringLiteral("resizeCropStage.editor"));
        // 780 + 64 is the widest preview plus 32 pixels of margin on both sides. This comes before
        // follow() because refresh() needs both hosts.
        VideoParts::editorColumn(this, QMargins(32, 6, 32, 6), 780 + 64, m_note, m_body);
        VideoParts::follow(this, app, resize, [this] { refresh(); });
    }

private:
    void refresh()
    {
        const QList<FileItem> &files = m_app.files();
        if (files.isEmpty())
            return;
        const FileItem clip = files.first();
        const std::optional<QSizeF> size = EditorTexts::displaySize(clip.pixelSize);
        // Only a new first clip is prepared, so a refresh caused by editing doesn't prepare the
        // same clip again.
        if (clip.id != m_resize.preparedFileID())
            m_resize.prepare(clip);
        // A shape chosen while the clip was being probed was stored without a box; it gets one now.
        if (size)
            m_resize.displaySizeKnown(*size);
        const QString id = clip.id.toString(QUuid::WithoutBraces);
        const bool several = files.size() >= 2;
        m_note->show(several ? id : QStringLiteral("none"), [clip, several](QWidget *parent) -> QWidget * {
            if (!several)
                return new QWidget(parent);
            return new StageNote(ResizeCropStage::oneClipNote(clip), QStringLiteral("info.circle"), parent);
        });
        const auto clear = [this] { m_app.clearFiles(); };
        // The key joins clip and state, so the same clip gets a new key when its size arrives and
        // the reading view gives way to the preview.
        m_body->show(id + (size ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                     [this, clip, size, clear](QWidget *parent) -> QWidget * {
                         if (!size)
                             return new ReadingClip(m_services, clip, clear, parent);
                         auto *preview = new CropPreview(m_services.thumbnails, clip, size->width() / size->height(),
                                                         m_resize, clear, parent);
                         m_preview = preview;
                         return preview;
                     });
        // Null while no preview has been built and after one was deleted, as QPointer clears
        // itself.
        if (m_preview)
            m_preview->follow();
    }

    AppModel &m_app;
    ResizeCropModel &m_resize;
    StageServices m_services;
    pv::SwapHost *m_note = nullptr;
    pv::SwapHost *m_body = nullptr;
    QPointer<CropPreview> m_preview;
};

JobStage::Spec spec(AppModel &app, ResizeCropModel &resize, StageServices services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video to crop or resize");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Cropping");
    spec.batches = false;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoSubtitles, ToolIds::videoGif};
    spec.editor = [&app, &resize, services](QWidget *parent) { return new ResizeCropEditor(app, resize, services, parent); };
    return spec;
}

} // namespace

QString ResizeCropStage::oneClipNote(const FileItem &file)
{
    return QStringLiteral("Crop works on one clip at a time, using ") + file.displayName() + QLatin1Char('.');
}

ResizeCropStage::ResizeCropStage(const ToolStageInputs &inputs, AppModel &app, ResizeCropModel &resize, QWidget *parent)
    : JobToolStage(inputs, resize, spec(app, resize, inputs.services), parent)
{
    setObjectName(QStringLiteral("resizeCropStage"));
}
