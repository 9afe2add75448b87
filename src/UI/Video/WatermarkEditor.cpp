/*
 * Shows one video with its watermark layers on top, and under it the playback row, a hint that
 * also takes a dropped logo, and the controls of the selected layer. The watermark model holds the
 * state: canvas actions and drops write to it, its signals call `refresh`, and `refresh` redraws
 * layers, hint and controls from it. Text being edited inline is held by `m_text`, which has to
 * commit before the editor moves to another video. `PreviewBox` keeps the picture layers aligned
 * in one box at the video's aspect.
 */
#include "UI/Video/WatermarkEditor.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Components/WatermarkLayerCard.h"
#include "UI/Components/WatermarkLayers.h"
#include "UI/Components/WatermarkTextEditing.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/WatermarkPlayback.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maxPreviewHeight = 300;
constexpr double previewRadius = 10;

// Holds the preview's layers at the video's aspect, as wide as the space allows up to 300 points high; every
// child fills the picture's box, except the remove button in its top-right corner. The layers round their own
// corners (the still, the player's frames, the canvas), and the canvas on top draws the hairline edge.
class PreviewBox final : public QWidget {
public:
    PreviewBox(double aspect, QWidget *parent) : QWidget(parent), m_aspect(aspect)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A new aspect can change the height without any change of width, and then no resize event
    // would come first, so the children are placed here directly.
    void setAspect(double aspect)
    {
        m_aspect = aspect;
        updateGeometry();
        place();
    }
    // This only stores the pointer; the button gets its position at the next `place`, on a resize
    // or a new aspect.
    void setCorner(QWidget *corner) { m_corner = corner; }
    QRect box() const { return box(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return box(width).height(); }
    QSize sizeHint() const override { return {int(maxPreviewHeight * m_aspect), maxPreviewHeight}; }
    QSize minimumSizeHint() const override { return {0, box(width()).height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Width decides first and the height limit second. At 16 : 9, 400 points of width give 400 ×
    // 225 at x = 0. With 800 points the height would be 450, so it is cut to 300, the width
    // becomes 533, and the box is centred at x = 133.
    QRect box(int available) const
    {
        // At least one point is assumed, so a widget not laid out yet does not yield a zero width.
        double w = std::max(available, 1);
        double h = w / m_aspect;
        if (h > maxPreviewHeight) {
            h = maxPreviewHeight;
            w = h * m_aspect;
        }
        return QRect(int((available - w) / 2), 0, int(std::lround(w)), int(std::lround(h)));
    }
    void place()
    {
        const QRect r = box();
        for (QObject *child : children()) {
            // `children()` can also hold objects that are not widgets; the cast gives null for
            // those.
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget || widget == m_corner)
                continue;
            widget->setGeometry(r);
        }
        if (m_corner) {
            const QSize s = m_corner->sizeHint();
            // `QRect::right()` is one less than left plus width, hence the + 1. For a box at x =
            // 133 and 533 wide, the edge is 666, and a button 20 wide starts at 634, 12 points
            // inside.
            m_corner->setGeometry(r.right() + 1 - 12 - s.width(), r.top() + 12, s.width(), s.height());
            // The canvas covers the same box and would take the clicks if it lay above the button.
            m_corner->raise();
        }
        // This can trigger another resize event and so another `place`. It settles because the box
        // depends on the width and aspect alone, and the second pass asks for the same height.
        setFixedHeight(r.height());
    }

    double m_aspect;
    QWidget *m_corner = nullptr;
};

} // namespace

WatermarkEditor::WatermarkEditor(AppModel &app, WatermarkModel &watermark, ThumbnailCache &thumbnails,
                                 const FileItem &video, QWidget *parent)
    : QWidget(parent), m_app(app), m_watermark(watermark), m_thumbnails(thumbnails), m_video(video)
{
    setObjectName(QStringLiteral("watermarkEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildPreview());

    // The playback draws into `m_surface`, which `buildPreview` creates, so the preview has to be
    // built first.
    m_playback = new WatermarkPlayback(m_surface, this);
    m_playback->setVideo(video.url, video.durationSeconds.value_or(0));
    column->addWidget(m_playback);

    m_addRow = new QWidget(this);
    m_addRow->setObjectName(QStringLiteral("watermarkEditor.addRow"));
    auto *addRow = new QHBoxLayout(m_addRow);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(12);
    m_hint = new pv::Label({}, pv::TypeToken::secondary, m_addRow);
    m_hint->setObjectName(QStringLiteral("watermarkEditor.hint"));
    addRow->addWidget(m_hint, 1);
    column->addWidget(m_addRow);
    // Only the add row takes a logo dropped on the editor.
    setAcceptDrops(true);

    m_controls = new pv::SwapHost(this);
    m_controls->setObjectName(QStringLiteral("watermarkEditor.controls"));
    column->addWidget(m_controls);
    column->addStretch(1);

    // Each signal leads to the same full refresh, so it makes no difference which one arrives
    // first or whether several follow a single change.
    connect(&watermark, &WatermarkEditorModel::specChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoImageChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoAspectChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::selectedChanged, this, &WatermarkEditor::refresh);
    // The first refresh comes last because it uses the hint, the canvas, the text editing and the
    // controls host, all of which must exist by then.
    refresh();
}

double WatermarkEditor::previewAspect(const FileItem &video)
{
    if (const std::optional<QSizeF> size = EditorTexts::displaySize(video.pixelSize))
        return size->width() / size->height();
    return 16.0 / 9.0;
}

void WatermarkEditor::setVideo(const FileItem &video)
{
    // The comparison has to happen before `m_video` is overwritten, or every call would look like
    // the same video.
    const bool another = video.url != m_video.url;
    m_video = video;
    // The cast holds because `buildPreview` stores a `PreviewBox` in `m_preview` and nothing here
    // replaces it.
    static_cast<PreviewBox *>(m_preview)->setAspect(previewAspect(video));
    if (another) {
        // Committing closes the inline edit that was begun over the previous video, so it is not
        // left open over the new one.
        commitEditingText();
        m_still->setUrl(video.url);
    }
    // This runs for the same URL too, since a later call may bring the length that was missing
    // before.
    m_playback->setVideo(video.url, video.durationSeconds.value_or(0));
    refreshLayers();
}

// Creation order is stacking order: still, player picture, canvas, then the remove button.
// Changing it would hide a layer or block its clicks.
QWidget *WatermarkEditor::buildPreview()
{
    auto *box = new PreviewBox(previewAspect(m_video), this);
    box->setObjectName(QStringLiteral("watermarkEditor.preview"));
    m_preview = box;
    m_still = new MediaThumbnail(m_thumbnails, {m_video.url, FileKind::video, previewRadius}, box);
    m_surface = new PlayerSurface(box);
    m_surface->setCornerRadius(previewRadius);
    m_surface->hide();
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    WatermarkCanvas::Actions actions;
    actions.onSelect = [this](WatermarkTarget target) {
        // Selecting the layer that is already selected writes nothing to the model.
        if (m_watermark.selected() != target)
            m_watermark.setSelected(target);
    };
    actions.onRemove = [this](WatermarkTarget target) {
        if (target == WatermarkTarget::logo)
            m_watermark.removeLogo();
        else
            m_watermark.removeText();
    };
    actions.onCommit = [this](WatermarkTarget target, const WatermarkPlacement &placement) {
        // The spec is copied, one placement is replaced and the whole is written back, so the
        // other layer and the remaining settings stay as they were.
        WatermarkSpec spec = m_watermark.spec();
        (target == WatermarkTarget::logo ? spec.logoPlacement : spec.textPlacement) = placement;
        m_watermark.setSpec(spec);
    };
    // The target is ignored: a double click on either layer starts the text edit.
    actions.onDoubleClick = [this](WatermarkTarget) { startEditingText(); };
    // While text is edited, a click on the background only commits it; the selection is cleared by
    // a further click.
    actions.onBackground = [this] {
        if (isEditingText())
            commitEditingText();
        else
            m_watermark.setSelected(std::nullopt);
    };
    m_canvas = new WatermarkCanvas(actions, box);
    m_canvas->setFrameRadius(previewRadius);
    m_canvas->installEventFilter(this);
    m_text = new WatermarkTextEditing(*m_canvas, m_watermark, {QStringLiteral("watermarkEditor"), 0.4, true}, [this] { refreshLayers(); }, this);
    // The identifier is read when the button is clicked, so after `setVideo` it removes the video
    // shown now, not the one the editor was built with.
    m_removeVideo = new RemoveButton([this] { m_app.removeFile(m_video.id); }, box);
    m_removeVideo->setObjectName(QStringLiteral("watermarkEditor.removeVideo"));
    m_removeVideo->setToolTip(QStringLiteral("Remove the video"));
    m_removeVideo->setAccessibleName(QStringLiteral("Remove the video"));
    box->setCorner(m_removeVideo);
    return box;
}

void WatermarkEditor::refreshLayers()
{
    // The last argument is false while the inline field is open, so the layers must be applied
    // again whenever editing starts or ends; `m_text` receives this method as its callback.
    WatermarkLayers::apply(*m_canvas, m_watermark, !isEditingText());
}

void WatermarkEditor::refresh()
{
    const WatermarkSpec &spec = m_watermark.spec();
    m_hint->setText(EditorTexts::watermarkHint(spec));
    refreshLayers();

    const std::optional<WatermarkTarget> selected = m_watermark.selected();
    // Selection alone is not enough: a selected layer that is switched off has no controls, so the
    // key stays "none" and an empty widget is shown.
    QString key = QStringLiteral("none");
    if (selected == WatermarkTarget::text && spec.textEnabled)
        key = QStringLiteral("text");
    else if (selected == WatermarkTarget::logo && spec.logoEnabled)
        key = QStringLiteral("logo");
    m_controls->show(key, [this, key](QWidget *parent) -> QWidget * {
        if (key == QLatin1String("none"))
            return new QWidget(parent);
        return new WatermarkLayerCard(m_watermark, key == QLatin1String("text") ? WatermarkTarget::text : WatermarkTarget::logo,
                                      QStringLiteral("watermarkEditor"), Qt::white, parent);
    });
}

QLineEdit *WatermarkEditor::textField() const
{
    return m_text->field();
}

bool WatermarkEditor::isEditingText() const
{
    return m_text->isEditing();
}

void WatermarkEditor::startEditingText()
{
    m_text->start();
}

void WatermarkEditor::commitEditingText()
{
    m_text->commit();
}

bool WatermarkEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        // The layers are drawn at the preview's scale.
        refreshLayers();
        // The inline field lies over the canvas and has to follow its new size, just as the layers
        // do.
        m_text->place();
    }
    // The event is passed on, not consumed, so the canvas still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void WatermarkEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // The row is a direct child of the editor, so its geometry and the event position use the same
    // coordinates. Only the presence of URLs is tested here; `dropEvent` looks at what they are.
    if (event->mimeData()->hasUrls() && m_addRow->geometry().contains(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WatermarkEditor::dragMoveEvent(QDragMoveEvent *event)
{
    // The test is repeated on each move because the pointer can cross the row's edge after
    // entering the editor.
    if (event->mimeData()->hasUrls() && m_addRow->geometry().contains(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WatermarkEditor::dropEvent(QDropEvent *event)
{
    if (!m_addRow->geometry().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // The first image wins and the rest is ignored: a drop of one video and two pictures takes the
    // first picture. Without an image the model is left alone and the drop is refused.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (FileKinds::classify(url) == FileKind::image) {
            m_watermark.setLogo(url);
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}
