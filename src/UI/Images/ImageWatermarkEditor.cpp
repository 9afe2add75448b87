/*
 * Lets the user place a logo and a text over a photo or page and style the selected one. The
 * watermark model holds the state: a gesture or control copies the model's spec, changes one value
 * and sets it back, and the model's change signals lead to refresh, which redraws the layers and
 * updates the controls. The preview picture is read on a worker thread, with a thumbnail beneath
 * it until it arrives. Text is typed into a temporary line edit over the canvas, which reaches the
 * model only on commit.
 */
#include "UI/Images/ImageWatermarkEditor.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Video/VideoTexts.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Shared/WatermarkGraphics.h"
#include "Util/Thumbnailer.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the thumbnail and the photo layer, so their corners coincide when one covers the
// other.
constexpr double cornerRadius = 10;
// The widest the stage editor lets the preview be; the photo is decoded for that at the screen's density.
constexpr int widestPreview = 780;

// An empty symbol leaves the button without an icon, as for the color button, whose swatch refresh
// paints later. Auto-default is off so that Return inside a dialog does not press the button.
QPushButton *symbolButton(const QString &symbol, const QString &name, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    if (!symbol.isEmpty())
        button->setIcon(pv::symbol(symbol));
    pv::setPlainToolTip(button, name);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    return button;
}

QWidget *header(const QString &title, const QString &symbol, QPushButton *trash, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new pv::SymbolView(symbol, 14, Palette::secondaryLabel, row));
    layout->addWidget(new pv::Label(title, pv::TypeToken::section, row));
    layout->addStretch(1);
    // The button is created by the caller, who keeps its connections; the header takes it over as
    // a child, so it goes away with the row.
    trash->setParent(row);
    trash->setFlat(true);
    layout->addWidget(trash);
    return row;
}

QColor opaque(const RGBAColor &color)
{
    // The color's own alpha is dropped for display in the swatch, the dialog and the text field.
    QColor shown = color.qColor();
    shown.setAlphaF(1);
    return shown;
}

void paintSwatch(QPushButton *button, const QColor &color)
{
    QPixmap swatch(18, 18);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

using Read = std::pair<QImage, std::optional<QSizeF>>;

} // namespace

// Holds the preview's layers at the file's aspect, as wide as the space allows up to the traits' height; every
// child fills the frame, except the remove button 12 points in from its top-right corner.
class ImageWatermarkEditor::PreviewBox final : public QWidget {
public:
    PreviewBox(double aspect, int maxHeight, QWidget *parent) : QWidget(parent), m_aspect(aspect), m_maxHeight(maxHeight)
    {
        // The height follows from the width, so the layout may stretch the box sideways but not
        // vertically.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setAspect(double aspect)
    {
        // An unchanged aspect needs no new layout; refreshing the same file would otherwise move
        // the children each time.
        if (aspect == m_aspect)
            return;
        m_aspect = aspect;
        updateGeometry();
        place();
    }
    void setCorner(QWidget *corner) { m_corner = corner; }
    QRect frame() const
    {
        // Centred across the width and flush with the top. With a width of 800, an aspect of 1.5
        // and a height limit of 400 the frame is 600 × 400 at x = 100.
        const QSize size = fittedFrame(m_aspect, width(), m_maxHeight);
        return QRect((width() - size.width()) / 2, 0, size.width(), size.height());
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return fittedFrame(m_aspect, width, m_maxHeight).height(); }
    QSize sizeHint() const override { return {int(m_maxHeight * m_aspect), m_maxHeight}; }
    // The zero width lets the editor shrink below the preferred size; the height is the one the
    // present width needs.
    QSize minimumSizeHint() const override { return {0, frame().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Gives the children the frame's geometry. Resizing the canvas here is also what makes the
    // editor redraw the watermark layers, through its event filter.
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
            // QRect::right() is one less than the true edge, hence the + 1. For a frame from 100
            // to 700, a button 24 wide starts at 700 - 12 - 24 = 664.
            m_corner->setGeometry(r.right() + 1 - 12 - s.width(), r.top() + 12, s.width(), s.height());
            // Keeps the button above the layers that cover the whole frame, so it can be clicked.
            m_corner->raise();
        }
        // This can cause another resize event and so another call, but the frame depends on the
        // width alone, so the second pass finds the same height and it settles.
        setFixedHeight(r.height());
    }

    double m_aspect;
    int m_maxHeight;
    QWidget *m_corner = nullptr;
};

// The decoded file over the thumbnail, clipped to the frame's rounded shape, with the frame's hairline border.
// The picture is scaled once per frame size, so a drag over it repaints from the cached pixmap.
class ImageWatermarkEditor::PhotoLayer final : public QWidget {
public:
    explicit PhotoLayer(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setPhoto(const QImage &photo)
    {
        m_photo = photo;
        // The cached pixmap is compared by size only, so a new photo at the same frame size would
        // still show the old one without this.
        m_scaled = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-point inset centres the one-point border inside the widget; on the edge itself
        // half of it would be cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        if (!m_photo.isNull()) {
            const qreal ratio = devicePixelRatioF();
            // The cache is kept in device pixels: a 600 × 400 frame at a ratio of 2 needs 1200 ×
            // 800. A move to a screen of another density therefore rescales as well.
            const QSize pixels = (QSizeF(size()) * ratio).toSize();
            if (m_scaled.isNull() || m_scaled.size() != pixels) {
                // Scaling from the original photo keeps repeated resizes from adding up blur. The
                // aspect may be ignored because the frame already follows the photo's, up to
                // rounding.
                m_scaled = QPixmap::fromImage(m_photo.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
                m_scaled.setDevicePixelRatio(ratio);
            }
            painter.save();
            painter.setClipPath(shape);
            painter.drawPixmap(0, 0, m_scaled);
            // Lifts the clip before the border is drawn, as the clip runs along the middle of that
            // line and would cut its outer half.
            painter.restore();
        }
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

private:
    QImage m_photo;
    QPixmap m_scaled;
};

ImageWatermarkEditor::ImageWatermarkEditor(AppModel &app, WatermarkEditorModel &watermark, ThumbnailCache &thumbnails,
                                           const FileItem &file, WatermarkEditorTraits traits, QWidget *parent)
    : QWidget(parent), m_app(app), m_watermark(watermark), m_thumbnails(thumbnails), m_file(file), m_traits(std::move(traits))
{
    setObjectName(m_traits.name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildPreview());

    m_addRow = new QWidget(this);
    m_addRow->setObjectName(m_traits.name + QStringLiteral(".addRow"));
    auto *addRow = new QHBoxLayout(m_addRow);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(12);
    m_hint = new pv::Label({}, pv::TypeToken::secondary, m_addRow);
    m_hint->setObjectName(m_traits.name + QStringLiteral(".hint"));
    m_hint->setWordWrap(true);
    addRow->addWidget(m_hint, 1);
    column->addWidget(m_addRow);
    // Only the hint row takes a logo dropped on the editor.
    setAcceptDrops(true);

    m_controls = new pv::SwapHost(this);
    m_controls->setObjectName(m_traits.name + QStringLiteral(".controls"));
    column->addWidget(m_controls);
    column->addStretch(1);

    // Whatever changes, the same full refresh runs, so no handler has to know which part of the
    // view depends on it.
    connect(&watermark, &WatermarkEditorModel::specChanged, this, &ImageWatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoImageChanged, this, &ImageWatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoAspectChanged, this, &ImageWatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::selectedChanged, this, &ImageWatermarkEditor::refresh);
    connect(&app, &AppModel::filesChanged, this, &ImageWatermarkEditor::refresh);
    // The canvas, the hint and the control host must exist by now, as refresh uses all three. The
    // file is read last; its result comes back through the event loop.
    refresh();
    readFile();
}

ImageWatermarkEditor::~ImageWatermarkEditor() = default;

QSize ImageWatermarkEditor::fittedFrame(double aspect, int available, int maxHeight)
{
    // Zero, negative, infinite and not-a-number aspects become a square. The negated comparison is
    // what catches not-a-number.
    if (!(aspect > 0) || !std::isfinite(aspect))
        aspect = 1;
    double w = std::max(available, 1);
    double h = w / aspect;
    // The width is tried first and gives way when the height is too large: aspect 2 in 780 with a
    // limit of 300 gives 780 × 390, then 600 × 300. This step only narrows the frame, so it still
    // fits the available width.
    if (h > maxHeight) {
        h = maxHeight;
        w = h * aspect;
    }
    return {int(std::lround(w)), int(std::lround(h))};
}

double ImageWatermarkEditor::previewAspect() const
{
    // Goes from the most to the least certain source: the decoded picture, the size read along
    // with it, the aspect known for the file, and the default. The frame can thus change shape
    // once the read finishes.
    if (!m_photo.isNull() && m_photo.width() > 0 && m_photo.height() > 0)
        return double(m_photo.width()) / m_photo.height();
    if (m_readAspect)
        return *m_readAspect;
    if (m_traits.knownAspect)
        if (const std::optional<double> known = m_traits.knownAspect(m_file))
            return *known;
    return m_traits.defaultAspect;
}

void ImageWatermarkEditor::setFile(const FileItem &file)
{
    // Compares the URL only. A new item for the same file updates the stored data and the aspect
    // but keeps the decoded picture and an open text field.
    const bool another = file.url != m_file.url;
    m_file = file;
    if (another) {
        // Commits a draft before the preview changes, so typed text is not lost with the switch.
        commitEditingText();
        // The old picture and its aspect must both go, as previewAspect prefers them to anything
        // known about the new file. Until the new read finishes, the thumbnail shows through.
        m_photo = QImage();
        m_readAspect.reset();
        m_photoLayer->setPhoto(QImage());
        m_still->setUrl(file.url);
        readFile();
    }
    m_preview->setAspect(previewAspect());
    refreshLayers();
}

void ImageWatermarkEditor::readFile()
{
    // Numbers the reads so that only the latest counts: if read 1 is still running when setFile
    // starts read 2, the first finds 1 != 2 and is dropped, however late it ends.
    const int reading = ++m_reading;
    const QUrl url = m_file.url;
    auto *watcher = new QFutureWatcher<Read>(this);
    // With the editor as context, the handler runs on its thread and is disconnected if the editor
    // is destroyed first.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, reading] {
        watcher->deleteLater();
        // A read for a file shown before is dropped.
        if (reading != m_reading)
            return;
        const Read read = watcher->result();
        m_photo = read.first;
        // The aspect is kept only when the trait supplied a size; a failed read falls through to
        // the next source in previewAspect. An unusable quotient is turned into a square by
        // fittedFrame.
        if (read.second)
            m_readAspect = read.second->width() / read.second->height();
        // The photo and the aspect are both stored before the frame is computed, so the box takes
        // the final shape in one step.
        m_photoLayer->setPhoto(m_photo);
        m_preview->setAspect(previewAspect());
        refreshLayers();
        Q_EMIT fileRead();
    });
    // Turns points into device pixels: at a ratio of 2 the limit is 780 × 2 = 1560.
    const int side = int(std::ceil(widestPreview * devicePixelRatioF()));
    const bool showsFile = m_traits.showsFile;
    const auto readFrame = m_traits.readFrame;
    // The worker captures copies and not `this`, because it can still be running when the editor
    // is gone. The readFrame function is therefore called off the GUI thread.
    watcher->setFuture(QtConcurrent::run([url, side, showsFile, readFrame]() -> Read {
        Read read;
        // Decoded upright under the thumbnailer's size limits; a refused or unreadable file keeps the thumbnail.
        if (showsFile && url.isLocalFile())
            read.first = Thumbnailer::thumbnail(url.toLocalFile(), side, CancelToken::none()).value_or(QImage());
        if (readFrame)
            read.second = readFrame(url);
        return read;
    }));
}

QWidget *ImageWatermarkEditor::buildPreview()
{
    // Children stack in the order they are created: thumbnail, photo, canvas, then the remove
    // button. A new layer has to be inserted at the right place here.
    m_preview = new PreviewBox(previewAspect(), m_traits.maxPreviewHeight, this);
    m_preview->setObjectName(m_traits.name + QStringLiteral(".preview"));
    m_still = new MediaThumbnail(m_thumbnails, {m_file.url, m_traits.kind, cornerRadius, MediaThumbnail::ContentMode::fit}, m_preview);
    m_photoLayer = new PhotoLayer(m_preview);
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
    // The whole spec is copied and one placement replaced, so the other layer and the text style
    // stay as they were.
    actions.onCommit = [this](WatermarkTarget target, const WatermarkPlacement &placement) {
        WatermarkSpec spec = m_watermark.spec();
        (target == WatermarkTarget::logo ? spec.logoPlacement : spec.textPlacement) = placement;
        m_watermark.setSpec(spec);
    };
    // The layer that was hit is ignored: a double-click on either starts text editing.
    actions.onDoubleClick = [this](WatermarkTarget) { startEditingText(); };
    // One press on the background does one thing: it closes an open text field first, and only the
    // next one clears the selection.
    actions.onBackground = [this] {
        if (isEditingText())
            commitEditingText();
        else if (m_watermark.selected())
            m_watermark.setSelected(std::nullopt);
    };
    m_canvas = new WatermarkCanvas(actions, m_preview);
    m_canvas->setObjectName(m_traits.name + QStringLiteral(".canvas"));
    // Brings the canvas's resize events to eventFilter, where the layers are redrawn for the new
    // size.
    m_canvas->installEventFilter(this);
    // The id is read on the click, so after setFile the button removes the file now shown.
    m_remove = new RemoveButton([this] { m_app.removeFiles({m_file.id}); }, m_preview);
    m_remove->setObjectName(m_traits.name + QStringLiteral(".remove"));
    pv::setPlainToolTip(m_remove, m_traits.removeToolTip);
    m_remove->setAccessibleName(m_traits.removeToolTip);
    m_preview->setCorner(m_remove);
    return m_preview;
}

// Rebuilds the canvas's layers, selection and description from the model. A layer is described by
// its placement, its size limits and a draw function; one that is off or has nothing to show is
// cleared. It depends on the canvas's size and the screen density, so it also runs after a resize.
void ImageWatermarkEditor::refreshLayers()
{
    const WatermarkSpec &spec = m_watermark.spec();
    const QSizeF preview = m_canvas->size();
    const qreal ratio = devicePixelRatioF();

    // The switch may be on before an image is available, so both are checked.
    if (spec.logoEnabled && !m_watermark.logoImage().isNull()) {
        WatermarkLayerView::Spec logo;
        logo.placement = spec.logoPlacement;
        logo.minSize = WatermarkSpec::logoMinSize;
        logo.maxSize = WatermarkSpec::logoMaxSize;
        // A logo's size is a fraction of the preview's width, a text's of its height; the draw
        // functions below use the same side.
        logo.reference = preview.width();
        logo.contentKey = QString::number(m_watermark.logoImage().cacheKey()) + QLatin1Char('/') + QString::number(ratio);
        const QImage image = m_watermark.logoImage();
        // An aspect of 0.01 or less, or not a number, is taken as 0.01.
        const double aspect = std::isfinite(m_watermark.logoAspect()) ? std::max(m_watermark.logoAspect(), 0.01) : 0.01;
        // At s = 0.2 on 600 × 400 with an aspect of 2 the logo is 120 × 60 points, scaled to 240 ×
        // 120 pixels at a ratio of 2. Anything under a point on either side is not drawn. The
        // captures are copies, so the function does not depend on this call.
        logo.draw = [image, aspect, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
            const QSizeF frame(s * area.width(), s * area.width() / aspect);
            if (frame.width() < 1 || frame.height() < 1)
                return std::nullopt;
            QImage scaled = image.scaled((frame * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(ratio);
            return scaled;
        };
        m_canvas->setLayer(WatermarkTarget::logo, logo);
    } else {
        m_canvas->setLayer(WatermarkTarget::logo, std::nullopt);
    }

    // The painted text is left out while the line edit shows the draft in its place; otherwise
    // both would be visible. Text of blanks alone counts as none.
    if (!isEditingText() && spec.textEnabled && !spec.text.trimmed().isEmpty()) {
        WatermarkLayerView::Spec text;
        text.placement = spec.textPlacement;
        text.minSize = WatermarkSpec::textMinSize;
        text.maxSize = WatermarkSpec::textMaxSize;
        text.reference = preview.height();
        const QString shown = spec.trimmedText();
        const RGBAColor color = spec.textColor;
        const bool bold = spec.textBold;
        const bool italic = spec.textItalic;
        const WatermarkFontDesign design = spec.textDesign;
        // Joins the text, color, weight, slant, design and density, so a change to one of these
        // gives a different key.
        text.contentKey = shown + QLatin1Char('/') + opaque(color).name() + QLatin1Char('/') + QString::number(int(bold)) +
                          QString::number(int(italic)) + WatermarkFontDesigns::toString(design) + QLatin1Char('/') +
                          QString::number(ratio);
        // Drawn as the job draws it: the size a fraction of the height, wrapped at 0.9 of the width, over the
        // same soft shadow.
        text.draw = [shown, color, bold, italic, design, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
            // At s = 0.05 on a height of 400 and a ratio of 2 the text is 40 pixels high. The
            // width limit is scaled by the same ratio, so lines break alike on screens of
            // different density.
            std::optional<QImage> image = WatermarkGraphics::textImage(shown, s * area.height() * ratio, color, bold, italic,
                                                                       design, WatermarkGraphics::textWidthLimit * area.width() * ratio);
            if (image)
                image->setDevicePixelRatio(ratio);
            return image;
        };
        m_canvas->setLayer(WatermarkTarget::text, text);
    } else {
        m_canvas->setLayer(WatermarkTarget::text, std::nullopt);
    }
    m_canvas->setSelected(m_watermark.selected());

    // Built from the layers now on the canvas and not from the switches, so a blank text, or one
    // being typed, is not announced.
    QStringList described;
    if (m_canvas->layer(WatermarkTarget::logo))
        described << QStringLiteral("Logo");
    if (m_canvas->layer(WatermarkTarget::text))
        described << spec.trimmedText();
    m_canvas->setDescription(described.join(QStringLiteral(", ")));
}

// Brings the hint, the layers and the control panel in line with the model. The panel is chosen
// first and its values are set afterwards, so a panel just built and one already showing go
// through the same update.
void ImageWatermarkEditor::refresh()
{
    const WatermarkSpec &spec = m_watermark.spec();
    const QString hint = m_traits.hint ? m_traits.hint(spec, m_app.files()) : QString();
    m_hint->setText(hint);
    m_hint->setAccessibleName(hint);
    refreshLayers();

    const std::optional<WatermarkTarget> selected = m_watermark.selected();
    // A selected layer gets its controls only while it is switched on; otherwise an empty widget
    // takes their place.
    QString key = QStringLiteral("none");
    if (selected == WatermarkTarget::text && spec.textEnabled)
        key = QStringLiteral("text");
    else if (selected == WatermarkTarget::logo && spec.logoEnabled)
        key = QStringLiteral("logo");
    m_controls->show(key, [this, key](QWidget *parent) -> QWidget * {
        if (key == QLatin1String("none"))
            return new QWidget(parent);
        return key == QLatin1String("text") ? textControls(parent) : logoControls(parent);
    });

    // Both panels put their sliders into the same two members, so the key decides whose placement
    // they show.
    const WatermarkPlacement &placement = key == QLatin1String("logo") ? spec.logoPlacement : spec.textPlacement;
    if (m_size) {
        m_size->setValue(placement.sizeFraction);
        m_size->setValueText(VideoTexts::qualityText(placement.sizeFraction));
    }
    if (m_opacity) {
        m_opacity->setValue(placement.opacity);
        m_opacity->setValueText(VideoTexts::qualityText(placement.opacity));
    }
    // The style controls belong to the text panel, so the pointers are tested.
    // QPushButton::setChecked emits toggled but not clicked, and the handlers listen to clicked,
    // so this update does not write back to the model.
    if (m_bold)
        m_bold->setChecked(spec.textBold);
    if (m_italic)
        m_italic->setChecked(spec.textItalic);
    // Finds the entry by the id stored as item data. QComboBox::activated comes from user choices
    // only, so setting the index here starts no new edit.
    if (m_font)
        m_font->setCurrentIndex(m_font->findData(WatermarkFontDesigns::toString(spec.textDesign)));
    if (m_color)
        paintSwatch(m_color, opaque(spec.textColor));
}

// Builds the text panel and stores its controls in the members that refresh updates. Values such
// as the font and the swatch are left unset here, because refresh fills them in right after the
// panel is shown.
QWidget *ImageWatermarkEditor::textControls(QWidget *parent)
{
    auto *panel = new pv::GroupedCard(parent);
    panel->setObjectName(m_traits.name + QStringLiteral(".textControls"));
    auto *card = new QWidget(panel);
    panel->addRow(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *trash = symbolButton(QStringLiteral("trash"), QStringLiteral("Remove text"), m_traits.name + QStringLiteral(".removeText"), card);
    connect(trash, &QPushButton::clicked, this, [this] { m_watermark.removeText(); });
    column->addWidget(header(QStringLiteral("Text"), QStringLiteral("textformat"), trash, card));

    auto *style = new QHBoxLayout;
    style->setSpacing(16);
    m_color = symbolButton({}, QStringLiteral("Color"), m_traits.name + QStringLiteral(".color"), card);
    connect(m_color, &QPushButton::clicked, this, [this] {
        auto *dialog = new QColorDialog(opaque(m_watermark.spec().textColor), this);
        dialog->setObjectName(m_traits.name + QStringLiteral(".colorDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        // The spec is read again when a color is picked: the dialog does not block, so the model
        // may have changed while it was open. Alpha is fixed at 1, as transparency is set by the
        // opacity slider.
        connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
            const QColor rgb = chosen.isValid() ? chosen.toRgb() : m_traits.unconvertibleColor;
            WatermarkSpec spec = m_watermark.spec();
            spec.textColor = RGBAColor{rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0};
            m_watermark.setSpec(spec);
        });
        dialog->open();
    });
    style->addWidget(m_color);
    m_font = new QComboBox(card);
    m_font->setObjectName(m_traits.name + QStringLiteral(".font"));
    m_font->setAccessibleName(QStringLiteral("Font"));
    // The title is what the user reads; the id beside it is what the handler and refresh look up.
    for (const WatermarkFontDesign design : WatermarkFontDesigns::allCases())
        m_font->addItem(WatermarkFontDesigns::title(design), WatermarkFontDesigns::toString(design));
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        WatermarkSpec spec = m_watermark.spec();
        // An id that names no design falls back to the system font.
        spec.textDesign = WatermarkFontDesigns::fromString(m_font->itemData(index).toString()).value_or(WatermarkFontDesign::system);
        m_watermark.setSpec(spec);
    });
    style->addWidget(m_font);
    m_bold = symbolButton(QStringLiteral("bold"), QStringLiteral("Bold"), m_traits.name + QStringLiteral(".bold"), card);
    m_italic = symbolButton(QStringLiteral("italic"), QStringLiteral("Italic"), m_traits.name + QStringLiteral(".italic"), card);
    for (QPushButton *toggle : {m_bold.data(), m_italic.data()}) {
        toggle->setCheckable(true);
        style->addWidget(toggle);
    }
    connect(m_bold, &QPushButton::clicked, this, [this](bool on) {
        WatermarkSpec spec = m_watermark.spec();
        spec.textBold = on;
        m_watermark.setSpec(spec);
    });
    connect(m_italic, &QPushButton::clicked, this, [this](bool on) {
        WatermarkSpec spec = m_watermark.spec();
        spec.textItalic = on;
        m_watermark.setSpec(spec);
    });
    style->addStretch(1);
    column->addLayout(style);

    // The text size moves in steps of 0.005, finer than the logo's 0.01.
    addPlacementSliders(column, card, &WatermarkSpec::textPlacement, WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize, 0.005);
    return panel;
}

// Adds the size and opacity sliders for one layer. The pointer to member selects it: with
// &WatermarkSpec::textPlacement, `spec.*layer` is the text's placement, so both panels share this
// code.
void ImageWatermarkEditor::addPlacementSliders(QVBoxLayout *column, QWidget *card, WatermarkPlacement WatermarkSpec::*layer,
                                               double minSize, double maxSize, double sizeStep)
{
    const WatermarkPlacement &placement = m_watermark.spec().*layer;
    m_size = new LabeledSlider({QStringLiteral("Size"), VideoTexts::qualityText(placement.sizeFraction), placement.sizeFraction,
                                minSize, maxSize, sizeStep, QStringLiteral("Small"), QStringLiteral("Large")},
                               card);
    m_size->setObjectName(m_traits.name + QStringLiteral(".size"));
    // Opacity stops at 0.1, so a layer cannot be dragged to invisible while it is still switched
    // on.
    m_opacity = new LabeledSlider({QStringLiteral("Opacity"), VideoTexts::qualityText(placement.opacity), placement.opacity, 0.1, 1.0,
                                   0.05, QStringLiteral("Faint"), QStringLiteral("Solid")},
                                  card);
    m_opacity->setObjectName(m_traits.name + QStringLiteral(".opacity"));
    // The pointer to member is copied into the handler; the spec itself is fetched on the edit, so
    // the other values are current.
    connect(m_size, &LabeledSlider::edited, this, [this, layer](double value) {
        WatermarkSpec spec = m_watermark.spec();
        (spec.*layer).sizeFraction = value;
        m_watermark.setSpec(spec);
    });
    connect(m_opacity, &LabeledSlider::edited, this, [this, layer](double value) {
        WatermarkSpec spec = m_watermark.spec();
        (spec.*layer).opacity = value;
        m_watermark.setSpec(spec);
    });
    column->addWidget(m_size);
    column->addWidget(m_opacity);
}

QWidget *ImageWatermarkEditor::logoControls(QWidget *parent)
{
    auto *panel = new pv::GroupedCard(parent);
    panel->setObjectName(m_traits.name + QStringLiteral(".logoControls"));
    auto *card = new QWidget(panel);
    panel->addRow(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *trash = symbolButton(QStringLiteral("trash"), QStringLiteral("Remove logo"), m_traits.name + QStringLiteral(".removeLogo"), card);
    connect(trash, &QPushButton::clicked, this, [this] { m_watermark.removeLogo(); });
    column->addWidget(header(QStringLiteral("Logo"), QStringLiteral("photo"), trash, card));
    // A logo has no style row, so the panel goes straight from the header to the sliders.
    addPlacementSliders(column, card, &WatermarkSpec::logoPlacement, WatermarkSpec::logoMinSize, WatermarkSpec::logoMaxSize, 0.01);
    return panel;
}

// Opens a line edit over the painted text. The layer is switched on and selected first, which
// brings up its controls; only then is the field created and remembered, after which refreshLayers
// takes the painted text away.
void ImageWatermarkEditor::startEditingText()
{
    if (isEditingText())
        return;
    WatermarkSpec spec = m_watermark.spec();
    spec.textEnabled = true;
    m_watermark.setSpec(spec);
    if (m_watermark.selected() != WatermarkTarget::text)
        m_watermark.setSelected(WatermarkTarget::text);
    auto *field = new QLineEdit(spec.text, m_canvas);
    field->setObjectName(m_traits.name + QStringLiteral(".textField"));
    field->setPlaceholderText(QStringLiteral("Type your text"));
    field->setAccessibleName(QStringLiteral("Type your text"));
    field->setAlignment(Qt::AlignCenter);
    // Keeps the font within the layer's size limits: 0.05 on a canvas 400 high gives 20 pixels.
    const double s = std::clamp(spec.textPlacement.sizeFraction, WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
    QFont font = WatermarkGraphics::font(std::max(1.0, s * m_canvas->height()), spec.textBold, spec.textItalic, spec.textDesign);
    // Sets a whole pixel size of at least 1, since QFont does not accept zero or less.
    font.setPixelSize(std::max(1, int(std::lround(s * m_canvas->height()))));
    field->setFont(font);
    // The background strength is a fraction turned into an alpha of 0 to 255: 0.5 gives 128.
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: rgba(0, 0, 0, %2); border: 1.5px solid %3; "
                                        "border-radius: 6px; padding: 6px; }")
                             .arg(opaque(spec.textColor).name())
                             .arg(int(std::lround(m_traits.fieldBackground * 255)))
                             .arg(Palette::accent.name()));
    // Lets eventFilter see the field lose focus, which commits the draft.
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, &ImageWatermarkEditor::commitEditingText);
    connect(field, &QLineEdit::textChanged, this, &ImageWatermarkEditor::placeTextField);
    m_textField = field;
    refreshLayers();
    // Runs before the field is shown, so it does not appear first at a default position.
    placeTextField();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
}

// Fits the field to its content and centres it on the text's placement. It runs again as the user
// types and when the canvas is resized.
void ImageWatermarkEditor::placeTextField()
{
    if (!m_textField)
        return;
    const WatermarkPlacement &placement = m_watermark.spec().textPlacement;
    const QFontMetrics metrics(m_textField->font());
    // An empty field is measured by its placeholder, so it stays wide enough to read.
    const QString shown = m_textField->text().isEmpty() ? m_textField->placeholderText() : m_textField->text();
    // The 28 extra points are the padding on both sides plus slack. Text 100 wide gives 128;
    // centred at 0.5 on a canvas 600 wide it starts at 300 - 64 = 236. The canvas's width is the
    // upper limit.
    const int w = std::min(m_canvas->width(), metrics.horizontalAdvance(shown) + 2 * 6 + 16);
    const int h = metrics.height() + 2 * 6 + 4;
    const QPointF centre(placement.centerX * m_canvas->width(), placement.centerY * m_canvas->height());
    m_textField->setGeometry(int(std::lround(centre.x() - w / 2.0)), int(std::lround(centre.y() - h / 2.0)), w, h);
}

// Ends editing and hands the draft to the model; blank text removes the layer instead. Does
// nothing when no field is open, so callers need not check.
void ImageWatermarkEditor::commitEditingText()
{
    // Return and the focus loss that follows commit once.
    if (!isEditingText() || m_committing)
        return;
    m_committing = true;
    QPointer<QLineEdit> field = m_textField;
    const QString draft = field->text();
    // Cleared before the model changes, so a refresh set off by that change already treats the
    // editing as over.
    m_textField = nullptr;
    if (!draft.trimmed().isEmpty()) {
        WatermarkSpec spec = m_watermark.spec();
        // The draft is stored as typed; trimming is left to the places that show it.
        spec.text = draft;
        spec.textEnabled = true;
        m_watermark.setSpec(spec);
    } else {
        m_watermark.removeText();
    }
    // The filter goes first, because hiding a focused field makes it lose focus, which would ask
    // for another commit.
    field->removeEventFilter(this);
    field->hide();
    // Deleted later and not at once, as this may be running inside the field's own returnPressed
    // signal.
    field->deleteLater();
    m_committing = false;
    // Puts the painted text back where the field was.
    refreshLayers();
}

bool ImageWatermarkEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        // The layers are drawn at the preview's scale.
        refreshLayers();
        // The placement is a fraction of the canvas, so an open field has to move with it; without
        // one the call returns at once.
        placeTextField();
    } else if (watched == m_textField && event->type() == QEvent::FocusOut) {
        commitEditingText();
    }
    // The events are observed and not consumed; the canvas and the field still handle them.
    return QWidget::eventFilter(watched, event);
}

bool ImageWatermarkEditor::acceptsDrop(const QPointF &pos) const
{
    // The hint row is a direct child, so its geometry and the drop position share the editor's
    // coordinates.
    return m_addRow->geometry().contains(pos.toPoint());
}

void ImageWatermarkEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // Looks only for URLs; whether one is a usable picture is decided on the drop.
    if (event->mimeData()->hasUrls() && acceptsDrop(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWatermarkEditor::dragMoveEvent(QDragMoveEvent *event)
{
    // Tested again on moves, since the pointer can leave the hint row while still over the editor.
    if (event->mimeData()->hasUrls() && acceptsDrop(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWatermarkEditor::dropEvent(QDropEvent *event)
{
    // The position is checked once more, as this is where the drop takes effect.
    if (!acceptsDrop(event->position())) {
        event->ignore();
        return;
    }
    // Local pictures only: the first one becomes the logo.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Remote URLs and other kinds of file are passed over, so a picture is found even if it is
        // not first in the list.
        if (url.isLocalFile() && FileKinds::classify(url) == FileKind::image) {
            m_watermark.setLogo(url);
            event->acceptProposedAction();
            return;
        }
    }
    // Reached when no URL qualified; the logo stays as it was.
    event->ignore();
}
