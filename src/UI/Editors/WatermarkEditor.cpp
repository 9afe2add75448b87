/*
 * Shows a file with its watermark on top and lets the user place, edit and remove the text and the
 * logo. The watermark's state lives in `WatermarkEditorModel`: canvas actions write to the model,
 * and its signals come back through `refresh`, which updates the hint, the drawn layers and the
 * controls card. The picture takes a separate path: `readFile` decodes it in the background and
 * `showBackdrop` passes it to the photo layer and gives the preview its aspect. `setFile` moves
 * the same editor to another file.
 */
#include "UI/Editors/WatermarkEditor.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Components/WatermarkLayerCard.h"
#include "UI/Components/WatermarkLayers.h"
#include "UI/Components/WatermarkTextEditing.h"

#include "App/AppModel.h"
#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The widest the stage editor lets the preview be; the photo is decoded for that at the screen's density.
constexpr int widestPreview = 780;

} // namespace

// Holds the preview's layers at the file's aspect, as wide as the space allows up to the traits' height; every
// child fills the frame, except the remove button 12 points in from its top-right corner.
class WatermarkEditor::PreviewBox final : public QWidget {
public:
    PreviewBox(double aspect, int maxHeight, QWidget *parent) : QWidget(parent), m_aspect(aspect), m_maxHeight(maxHeight)
    {
        // The height is not the layout's to choose: `place` fixes it from the width and the
        // aspect.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setAspect(double aspect)
    {
        // The aspect is set after every read and file update, mostly unchanged, so an equal value
        // must not cost a new layout.
        if (aspect == m_aspect)
            return;
        m_aspect = aspect;
        updateGeometry();
        // A new aspect need not change the widget's width, so no resize event can be counted on to
        // move the children.
        place();
    }
    void setCorner(QWidget *corner) { m_corner = corner; }
    // The frame is centred across the width and starts at the top. With a width of 1000, an aspect
    // of 1.5 and a height limit of 400 it is 600 by 400 at x = 200.
    QRect frame() const
    {
        const QSize size = fittedFrame(m_aspect, width(), m_maxHeight);
        return QRect((width() - size.width()) / 2, 0, size.width(), size.height());
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return fittedFrame(m_aspect, width, m_maxHeight).height(); }
    QSize sizeHint() const override { return {int(m_maxHeight * m_aspect), m_maxHeight}; }
    // A minimum width of 0 lets the column shrink freely; the height follows the frame at the
    // present width.
    QSize minimumSizeHint() const override { return {0, frame().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Goes through the direct children, so a layer needs only this widget as its parent to be
    // fitted. One added later is fitted at the next resize or change of aspect.
    void place()
    {
        const QRect r = frame();
        for (QObject *child : children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && widget != m_corner)
                widget->setGeometry(r);
        }
        if (m_corner) {
            const QSize s = m_corner->sizeHint();
            // `QRect::right()` is the last column inside the rectangle, hence the + 1. For a frame
            // at x = 200, 600 wide, and a button 24 wide: 799 + 1 - 12 - 24 = 764, so the button
            // ends at 788, 12 short of the edge at 800.
            m_corner->setGeometry(r.right() + 1 - 12 - s.width(), r.top() + 12, s.width(), s.height());
            // The canvas fills the whole frame, so the button has to lie above it to be seen and
            // clicked.
            m_corner->raise();
        }
        // Changing the height can bring another resize event and so another call of `place`. That
        // ends there, because the frame depends on the width and not on the height.
        setFixedHeight(r.height());
    }

    double m_aspect;
    int m_maxHeight;
    QWidget *m_corner = nullptr;
};

// The decoded file over the thumbnail, clipped to the frame's rounded shape, with the frame's hairline border
// unless a player's picture lies over it (the canvas then draws the edge over both). The picture is scaled once
// per frame size, so a drag over it repaints from the cached pixmap.
class WatermarkEditor::PhotoLayer final : public QWidget {
public:
    explicit PhotoLayer(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setEdge(bool edge)
    {
        m_edge = edge;
        update();
    }
    // The scaled pixmap is dropped as well, since painting compares only its size: a new photo in
    // a frame of the same size would otherwise go on showing the old one. A null image paints no
    // picture and lets the thumbnail below show through.
    void setPhoto(const QImage &photo)
    {
        m_photo = photo;
        m_scaled = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Inset by half a point so that the one-point border lies wholly inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        if (!m_photo.isNull()) {
            const qreal ratio = devicePixelRatioF();
            // Scaled to device pixels to stay sharp: a 600 by 400 frame at a ratio of 2 needs 1200
            // by 800. `QPixmap::size()` also counts device pixels, so the comparison holds after
            // the ratio is set on the pixmap.
            const QSize pixels = (QSizeF(size()) * ratio).toSize();
            if (m_scaled.isNull() || m_scaled.size() != pixels) {
                // The preview takes its aspect from this same photo, so filling the frame exactly
                // distorts it by no more than the rounding.
                m_scaled = QPixmap::fromImage(m_photo.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                m_scaled.setDevicePixelRatio(ratio);
            }
            painter.save();
            painter.setClipPath(shape);
            painter.drawPixmap(0, 0, m_scaled);
            // Lifts the clip before the border is drawn; the line is centred on the clip's edge
            // and would lose its outer half.
            painter.restore();
        }
        if (!m_edge)
            return;
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

private:
    bool m_edge = true;
    QImage m_photo;
    QPixmap m_scaled;
};

// Builds the column from top to bottom, then connects the model and fills everything once by hand,
// because the signals report only later changes. `refresh` uses the hint, the canvas, the text
// editing and the controls host, so it can run only after all of them exist.
WatermarkEditor::WatermarkEditor(AppModel &app, WatermarkEditorModel &watermark, ThumbnailCache &thumbnails,
                                           const FileItem &file, WatermarkEditorTraits traits, QWidget *parent)
    : QWidget(parent), m_app(app), m_watermark(watermark), m_thumbnails(thumbnails), m_file(file), m_traits(std::move(traits)),
      m_reads(new BackgroundWork(BackgroundWork::Lane::light, this))
{
    setObjectName(m_traits.name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Comes before the test of `m_player.controls`, as `buildPreview` is what fills `m_player`.
    column->addWidget(buildPreview());
    if (m_player.controls)
        column->addWidget(m_player.controls);

    m_addRow = new QWidget(this);
    m_addRow->setObjectName(m_traits.name + QStringLiteral(".addRow"));
    auto *addRow = new QHBoxLayout(m_addRow);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(12);
    m_hint = new pv::Label({}, pv::TypeToken::secondary, m_addRow);
    m_hint->setObjectName(m_traits.name + QStringLiteral(".hint"));
    m_hint->setMaxLines(0);
    addRow->addWidget(m_hint, 1);
    column->addWidget(m_addRow);
    // Only the hint row takes a logo dropped on the editor.
    setAcceptDrops(true);

    m_controls = new pv::SwapHost(this);
    m_controls->setObjectName(m_traits.name + QStringLiteral(".controls"));
    column->addWidget(m_controls);
    column->addStretch(1);

    connect(&watermark, &WatermarkEditorModel::specChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoImageChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoAspectChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::selectedChanged, this, &WatermarkEditor::refresh);
    connect(&app, &AppModel::filesChanged, this, &WatermarkEditor::refresh);
    refresh();
    readFile();
}

WatermarkEditor::~WatermarkEditor() = default;

// Takes the full width first and falls back to the height limit when that comes out too tall. For
// an aspect of 1.5 and a limit of 400, a width of 780 would be 520 high, so the result is 600 by
// 400; a width of 300 fits as 300 by 200.
QSize WatermarkEditor::fittedFrame(double aspect, int available, int maxHeight)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up as a square,
    // like zero, negative and infinite values.
    if (!(aspect > 0) || !std::isfinite(aspect))
        aspect = 1;
    // A widget not laid out yet may have no width; at least 1 keeps the frame from starting at
    // nothing.
    double w = std::max(available, 1);
    double h = w / aspect;
    if (h > maxHeight) {
        h = maxHeight;
        w = h * aspect;
    }
    return {int(std::lround(w)), int(std::lround(h))};
}

// The best source known so far wins: the decoded picture, then the frame size that was read, then
// what the traits know of the file, then their default. The preview can thus have a shape before
// the read ends and correct it afterwards.
double WatermarkEditor::previewAspect() const
{
    if (!m_photo.isNull() && m_photo.width() > 0 && m_photo.height() > 0)
        return double(m_photo.width()) / m_photo.height();
    if (m_readAspect)
        return *m_readAspect;
    if (m_traits.knownAspect)
        if (const std::optional<double> known = m_traits.knownAspect(m_file))
            return *known;
    return m_traits.defaultAspect;
}

void WatermarkEditor::setFile(const FileItem &file)
{
    // Only a different URL counts as another file. The same file with newer details replaces
    // `m_file` but keeps the photo and any text being edited.
    const bool another = file.url != m_file.url;
    m_file = file;
    if (another) {
        // Ends the editing before the picture changes, so the typed text is not left open over the
        // next file.
        commitEditingText();
        m_photo = QImage();
        // Without this the former file's aspect would be used until the new read ends, and for
        // good if that read finds no size.
        m_readAspect.reset();
        m_photoLayer->setPhoto(QImage());
        m_still->setUrl(file.url);
        readFile();
    }
    if (m_player.show)
        m_player.show(m_file);
    m_preview->setAspect(previewAspect());
    refreshLayers();
}

void WatermarkEditor::readFile()
{
    if (!m_traits.backdrop || !m_file.url.isLocalFile()) {
        // No new read starts here to supersede the earlier one, so it is cancelled explicitly;
        // otherwise the former file's picture could still arrive.
        m_reads->invalidate();
        return;
    }
    const QString path = m_file.url.toLocalFile();
    const int side = int(std::ceil(widestPreview * devicePixelRatioF()));
    // A newer file's read supersedes this one: its token fires and its result is dropped unseen.
    m_reads->run<WatermarkBackdrop::Backdrop>(
        [path, side, source = *m_traits.backdrop](const CancelToken &cancel) {
            // Works on copies of the path, the side and the source and touches nothing of the
            // editor, since it runs in the background.
            return WatermarkBackdrop::read(path, source, side, cancel);
        },
        [this](const WatermarkBackdrop::Backdrop &backdrop) { showBackdrop(backdrop); },
        [this, path](const std::exception_ptr &error) {
            qCWarning(lcViews).noquote() << "No watermark preview of" << path << "|" << Error::describe(error);
            // A failure takes the same way as a result, with an empty backdrop, so `fileRead` is
            // emitted in both cases.
            showBackdrop({});
        });
}

void WatermarkEditor::showBackdrop(const WatermarkBackdrop::Backdrop &backdrop)
{
    // What cannot be read leaves the thumbnail and the aspect shown.
    m_photo = backdrop.picture;
    // A missing or empty size leaves `m_readAspect` as it was, and `previewAspect` goes on to its
    // next source.
    if (backdrop.frameSize && backdrop.frameSize->width() > 0 && backdrop.frameSize->height() > 0)
        m_readAspect = backdrop.frameSize->width() / backdrop.frameSize->height();
    m_photoLayer->setPhoto(m_photo);
    m_preview->setAspect(previewAspect());
    // Follows the change of aspect because the layers are drawn at the preview's scale; `fileRead`
    // comes last, when the new state is complete.
    refreshLayers();
    Q_EMIT fileRead();
}

// The order of creation is the stacking order: thumbnail, photo, whatever the player adds to the
// preview, the canvas, and the remove button on top.
QWidget *WatermarkEditor::buildPreview()
{
    m_preview = new PreviewBox(previewAspect(), m_traits.maxPreviewHeight, this);
    m_preview->setObjectName(m_traits.name + QStringLiteral(".preview"));
    m_still = new MediaThumbnail(m_thumbnails, {m_file.url, m_traits.kind, cornerRadius, m_traits.thumbnailMode}, m_preview);
    m_photoLayer = new PhotoLayer(m_preview);
    if (m_traits.player) {
        m_player = m_traits.player(m_preview, this);
        m_player.show(m_file);
    }
    // The actions that change the watermark only write to the model and draw nothing themselves;
    // the model's signals lead back to `refresh`.
    WatermarkCanvas::Actions actions;
    actions.onSelect = [this](WatermarkTarget target) {
        if (m_watermark.selected() != target)
            m_watermark.setSelected(target);
    };
    actions.onRemove = [this](WatermarkTarget target) {
        if (target == WatermarkTarget::logo)
            m_watermark.removeLogo();
        else
            m_watermark.removeText();
    };
    // Changes one placement in a copy of the whole spec, so the other layer and all other settings
    // are handed back as they were.
    actions.onCommit = [this](WatermarkTarget target, const WatermarkPlacement &placement) {
        WatermarkSpec spec = m_watermark.spec();
        (target == WatermarkTarget::logo ? spec.logoPlacement : spec.textPlacement) = placement;
        m_watermark.setSpec(spec);
    };
    actions.onDoubleClick = [this](WatermarkTarget) { startEditingText(); };
    // One click on the background does one thing: while text is being edited it commits the text,
    // and only the next click clears the selection.
    actions.onBackground = [this] {
        if (isEditingText())
            commitEditingText();
        else if (m_watermark.selected())
            m_watermark.setSelected(std::nullopt);
    };
    m_canvas = new WatermarkCanvas(actions, m_preview);
    m_canvas->setObjectName(m_traits.name + QStringLiteral(".canvas"));
    if (m_player.picture) {
        // The frame's rounding and edge must lie over the playing picture: the canvas on top draws them.
        m_photoLayer->setEdge(false);
        m_canvas->setFrameRadius(cornerRadius);
    }
    m_canvas->installEventFilter(this);
    m_text = new WatermarkTextEditing(*m_canvas, m_watermark, {m_traits.name, m_traits.fieldBackground, m_traits.escapeCommits},
                                      [this] { refreshLayers(); }, this);
    // The id is read when the button is pressed, so after `setFile` it removes the file shown then
    // and not the one the editor was made for.
    m_remove = new RemoveButton([this] { m_app.removeFiles({m_file.id}); }, m_preview);
    m_remove->setObjectName(m_traits.name + QLatin1Char('.') + m_traits.removePart);
    pv::setPlainToolTip(m_remove, m_traits.removeToolTip);
    m_remove->setAccessibleName(m_traits.removeToolTip);
    // Exempts the button from being stretched over the frame like the other children.
    m_preview->setCorner(m_remove);
    return m_preview;
}

// Asks `m_text` whether text is being edited, so it must not be called before `buildPreview` has
// made it.
void WatermarkEditor::refreshLayers()
{
    WatermarkLayers::apply(*m_canvas, m_watermark, !isEditingText());
}

void WatermarkEditor::refresh()
{
    const WatermarkSpec &spec = m_watermark.spec();
    const QString hint = m_traits.hint ? m_traits.hint(spec, m_app.files()) : QString();
    m_hint->setText(hint);
    m_hint->setAccessibleName(hint);
    refreshLayers();

    const std::optional<WatermarkTarget> selected = m_watermark.selected();
    QString key = QStringLiteral("none");
    // A selected layer that is switched off gets no card, and neither does an empty selection,
    // which equals no target.
    if (selected == WatermarkTarget::text && spec.textEnabled)
        key = QStringLiteral("text");
    else if (selected == WatermarkTarget::logo && spec.logoEnabled)
        key = QStringLiteral("logo");
    // The key names only the layer, so a changed colour or placement asks for the same card again
    // and not for a new one. The card is given the model to work on, not a copy of the spec.
    m_controls->show(key, [this, key](QWidget *parent) -> QWidget * {
        if (key == QLatin1String("none"))
            return new QWidget(parent);
        return new WatermarkLayerCard(m_watermark, key == QLatin1String("text") ? WatermarkTarget::text : WatermarkTarget::logo,
                                      m_traits.name, m_traits.unconvertibleColor, parent);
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
    // The event is only observed: the base's answer is returned, so the canvas still handles its
    // own resize. The open text field is moved as well, to stay over its layer.
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        // The layers are drawn at the preview's scale.
        refreshLayers();
        m_text->place();
    }
    return QWidget::eventFilter(watched, event);
}

// The row's geometry and the event's position are both in the editor's coordinates, so they
// compare without mapping.
bool WatermarkEditor::acceptsDrop(const QPointF &pos) const
{
    return m_addRow->geometry().contains(pos.toPoint());
}

void WatermarkEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // Looks only for URLs at this point; whether one of them is a local picture is decided at the
    // drop.
    if (event->mimeData()->hasUrls() && acceptsDrop(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Tested again on every move, since a drag that entered elsewhere may reach the row later, or
// leave it.
void WatermarkEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls() && acceptsDrop(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WatermarkEditor::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event->position())) {
        event->ignore();
        return;
    }
    // Local pictures only: the first one becomes the logo.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Files that do not qualify are passed over: from notes.txt, b.png and c.png, b.png
        // becomes the logo and c.png is not looked at. With no match the drop is ignored and the
        // logo stays as it was.
        if (url.isLocalFile() && FileKinds::classify(url) == FileKind::image) {
            m_watermark.setLogo(url);
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}
