#include "UI/Video/WatermarkEditor.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/PlayerSurface.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoTexts.h"
#include "UI/Video/WatermarkPlayback.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Tools/Shared/WatermarkGraphics.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maxPreviewHeight = 300;

// Holds the preview's layers at the video's aspect, as wide as the space allows up to 300 points high; every
// child fills the picture's box, except the remove button in its top-right corner.
class PreviewBox final : public QWidget {
public:
    PreviewBox(double aspect, QWidget *parent) : QWidget(parent), m_aspect(aspect)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setAspect(double aspect)
    {
        m_aspect = aspect;
        updateGeometry();
        place();
    }
    void setCorner(QWidget *corner) { m_corner = corner; }
    QRect box() const { return box(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return box(width).height(); }
    QSize sizeHint() const override { return {int(maxPreviewHeight * m_aspect), maxPreviewHeight}; }
    QSize minimumSizeHint() const override { return {0, box(width()).height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void paintEvent(QPaintEvent *) override
    {
        // The video's hairline border, over nothing: the layers lie above it.
    }

private:
    QRect box(int available) const
    {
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
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget || widget == m_corner)
                continue;
            widget->setGeometry(r);
        }
        if (m_corner) {
            const QSize s = m_corner->sizeHint();
            m_corner->setGeometry(r.right() + 1 - 12 - s.width(), r.top() + 12, s.width(), s.height());
            m_corner->raise();
        }
        setFixedHeight(r.height());
    }

    double m_aspect;
    QWidget *m_corner = nullptr;
};

QPushButton *symbolButton(const QString &symbol, const QString &name, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    if (!symbol.isEmpty())
        button->setIcon(pv::symbol(symbol));
    button->setToolTip(name);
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
    auto *label = new pv::Label(title, pv::TypeToken::section, row);
    layout->addWidget(label);
    layout->addStretch(1);
    trash->setParent(row);
    trash->setFlat(true);
    layout->addWidget(trash);
    return row;
}

QColor displayColor(const RGBAColor &color)
{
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

    connect(&watermark, &WatermarkEditorModel::specChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoImageChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::logoAspectChanged, this, &WatermarkEditor::refresh);
    connect(&watermark, &WatermarkEditorModel::selectedChanged, this, &WatermarkEditor::refresh);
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
    const bool another = video.url != m_video.url;
    m_video = video;
    static_cast<PreviewBox *>(m_preview)->setAspect(previewAspect(video));
    if (another) {
        commitEditingText();
        m_still->setUrl(video.url);
    }
    m_playback->setVideo(video.url, video.durationSeconds.value_or(0));
    refreshLayers();
}

QWidget *WatermarkEditor::buildPreview()
{
    auto *box = new PreviewBox(previewAspect(m_video), this);
    box->setObjectName(QStringLiteral("watermarkEditor.preview"));
    m_preview = box;
    m_still = new MediaThumbnail(m_thumbnails, {m_video.url, FileKind::video, 10}, box);
    m_surface = new PlayerSurface(box);
    m_surface->hide();
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    actions.onCommit = [this](WatermarkTarget target, const WatermarkPlacement &placement) {
        WatermarkSpec spec = m_watermark.spec();
        (target == WatermarkTarget::logo ? spec.logoPlacement : spec.textPlacement) = placement;
        m_watermark.setSpec(spec);
    };
    actions.onDoubleClick = [this](WatermarkTarget) { startEditingText(); };
    actions.onBackground = [this] {
        if (isEditingText())
            commitEditingText();
        else
            m_watermark.setSelected(std::nullopt);
    };
    m_canvas = new WatermarkCanvas(actions, box);
    m_canvas->installEventFilter(this);
    m_removeVideo = new RemoveButton([this] { m_app.removeFile(m_video.id); }, box);
    m_removeVideo->setObjectName(QStringLiteral("watermarkEditor.removeVideo"));
    m_removeVideo->setToolTip(QStringLiteral("Remove the video"));
    m_removeVideo->setAccessibleName(QStringLiteral("Remove the video"));
    box->setCorner(m_removeVideo);
    return box;
}

void WatermarkEditor::refreshLayers()
{
    const WatermarkSpec &spec = m_watermark.spec();
    const QSizeF preview = m_canvas->size();
    const qreal ratio = devicePixelRatioF();

    if (spec.logoEnabled && !m_watermark.logoImage().isNull()) {
        WatermarkLayerView::Spec logo;
        logo.placement = spec.logoPlacement;
        logo.minSize = WatermarkSpec::logoMinSize;
        logo.maxSize = WatermarkSpec::logoMaxSize;
        logo.reference = preview.width();
        logo.contentKey = QString::number(m_watermark.logoImage().cacheKey()) + QLatin1Char('/') + QString::number(ratio);
        const QImage image = m_watermark.logoImage();
        const double aspect = std::max(m_watermark.logoAspect(), 0.01);
        logo.draw = [image, aspect, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
            const QSizeF size(s * area.width(), s * area.width() / aspect);
            if (size.width() < 1 || size.height() < 1)
                return std::nullopt;
            QImage scaled = image.scaled((size * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(ratio);
            return scaled;
        };
        m_canvas->setLayer(WatermarkTarget::logo, logo);
    } else {
        m_canvas->setLayer(WatermarkTarget::logo, std::nullopt);
    }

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
        text.contentKey = shown + QLatin1Char('/') + displayColor(color).name() + QLatin1Char('/') +
                          QString::number(int(bold)) + QString::number(int(italic)) +
                          WatermarkFontDesigns::toString(design) + QLatin1Char('/') + QString::number(ratio);
        // Drawn as the job draws it: the point size a fraction of the height, wrapped at 0.9 of the width,
        // over the same soft shadow.
        text.draw = [shown, color, bold, italic, design, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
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

    QStringList described;
    if (m_canvas->layer(WatermarkTarget::logo))
        described << QStringLiteral("Logo");
    if (m_canvas->layer(WatermarkTarget::text))
        described << spec.trimmedText();
    m_canvas->setDescription(described.join(QStringLiteral(", ")));
}

void WatermarkEditor::refresh()
{
    const WatermarkSpec &spec = m_watermark.spec();
    m_hint->setText(EditorTexts::watermarkHint(spec));
    refreshLayers();

    const std::optional<WatermarkTarget> selected = m_watermark.selected();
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

    const WatermarkPlacement &placement = key == QLatin1String("logo") ? spec.logoPlacement : spec.textPlacement;
    if (m_size) {
        m_size->setValue(placement.sizeFraction);
        m_size->setValueText(VideoTexts::qualityText(placement.sizeFraction));
    }
    if (m_opacity) {
        m_opacity->setValue(placement.opacity);
        m_opacity->setValueText(VideoTexts::qualityText(placement.opacity));
    }
    if (m_bold)
        m_bold->setChecked(spec.textBold);
    if (m_italic)
        m_italic->setChecked(spec.textItalic);
    if (m_font)
        m_font->setCurrentIndex(m_font->findData(WatermarkFontDesigns::toString(spec.textDesign)));
    if (m_color)
        paintSwatch(m_color, displayColor(spec.textColor));
}

QWidget *WatermarkEditor::textControls(QWidget *parent)
{
    auto *panel = new pv::GroupedCard(parent);
    panel->setObjectName(QStringLiteral("watermarkEditor.textControls"));
    auto *card = new QWidget(panel);
    panel->addRow(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *trash = symbolButton(QStringLiteral("trash"), QStringLiteral("Remove text"), QStringLiteral("watermarkEditor.removeText"), card);
    connect(trash, &QPushButton::clicked, this, [this] { m_watermark.removeText(); });
    column->addWidget(header(QStringLiteral("Text"), QStringLiteral("textformat"), trash, card));

    auto *style = new QHBoxLayout;
    style->setSpacing(16);
    m_color = symbolButton({}, QStringLiteral("Color"), QStringLiteral("watermarkEditor.color"), card);
    connect(m_color, &QPushButton::clicked, this, [this] {
        auto *dialog = new QColorDialog(displayColor(m_watermark.spec().textColor), this);
        dialog->setObjectName(QStringLiteral("watermarkEditor.colorDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
            const QColor rgb = chosen.isValid() ? chosen.toRgb() : QColor(Qt::white);
            WatermarkSpec spec = m_watermark.spec();
            spec.textColor = RGBAColor{rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0};
            m_watermark.setSpec(spec);
        });
        dialog->open();
    });
    style->addWidget(m_color);
    m_font = new QComboBox(card);
    m_font->setObjectName(QStringLiteral("watermarkEditor.font"));
    m_font->setAccessibleName(QStringLiteral("Font"));
    for (const WatermarkFontDesign design : WatermarkFontDesigns::allCases())
        m_font->addItem(WatermarkFontDesigns::title(design), WatermarkFontDesigns::toString(design));
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        WatermarkSpec spec = m_watermark.spec();
        spec.textDesign = WatermarkFontDesigns::fromString(m_font->itemData(index).toString()).value_or(WatermarkFontDesign::system);
        m_watermark.setSpec(spec);
    });
    style->addWidget(m_font);
    m_bold = symbolButton(QStringLiteral("bold"), QStringLiteral("Bold"), QStringLiteral("watermarkEditor.bold"), card);
    m_italic = symbolButton(QStringLiteral("italic"), QStringLiteral("Italic"), QStringLiteral("watermarkEditor.italic"), card);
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

    addPlacementSliders(column, card, &WatermarkSpec::textPlacement, WatermarkSpec::textMinSize,
                        WatermarkSpec::textMaxSize, 0.005);
    return panel;
}

void WatermarkEditor::addPlacementSliders(QVBoxLayout *column, QWidget *card, WatermarkPlacement WatermarkSpec::*layer,
                                          double minSize, double maxSize, double sizeStep)
{
    const WatermarkPlacement &placement = m_watermark.spec().*layer;
    m_size = new LabeledSlider({QStringLiteral("Size"), VideoTexts::qualityText(placement.sizeFraction), placement.sizeFraction,
                                minSize, maxSize, sizeStep, QStringLiteral("Small"), QStringLiteral("Large")},
                               card);
    m_size->setObjectName(QStringLiteral("watermarkEditor.size"));
    m_opacity = new LabeledSlider({QStringLiteral("Opacity"), VideoTexts::qualityText(placement.opacity), placement.opacity, 0.1,
                                   1.0, 0.05, QStringLiteral("Faint"), QStringLiteral("Solid")}, card);
    m_opacity->setObjectName(QStringLiteral("watermarkEditor.opacity"));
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

QWidget *WatermarkEditor::logoControls(QWidget *parent)
{
    auto *panel = new pv::GroupedCard(parent);
    panel->setObjectName(QStringLiteral("watermarkEditor.logoControls"));
    auto *card = new QWidget(panel);
    panel->addRow(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *trash = symbolButton(QStringLiteral("trash"), QStringLiteral("Remove logo"), QStringLiteral("watermarkEditor.removeLogo"), card);
    connect(trash, &QPushButton::clicked, this, [this] { m_watermark.removeLogo(); });
    column->addWidget(header(QStringLiteral("Logo"), QStringLiteral("photo"), trash, card));
    addPlacementSliders(column, card, &WatermarkSpec::logoPlacement, WatermarkSpec::logoMinSize,
                        WatermarkSpec::logoMaxSize, 0.01);
    return panel;
}

void WatermarkEditor::startEditingText()
{
    if (isEditingText())
        return;
    WatermarkSpec spec = m_watermark.spec();
    spec.textEnabled = true;
    m_watermark.setSpec(spec);
    if (m_watermark.selected() != WatermarkTarget::text)
        m_watermark.setSelected(WatermarkTarget::text);
    auto *field = new QLineEdit(spec.text, m_canvas);
    field->setObjectName(QStringLiteral("watermarkEditor.textField"));
    field->setPlaceholderText(QStringLiteral("Type your text"));
    field->setAccessibleName(QStringLiteral("Type your text"));
    field->setAlignment(Qt::AlignCenter);
    const double s = std::clamp(spec.textPlacement.sizeFraction, WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
    QFont font = WatermarkGraphics::font(std::max(1.0, s * m_canvas->height()), spec.textBold, spec.textItalic, spec.textDesign);
    font.setPixelSize(std::max(1, int(std::lround(s * m_canvas->height()))));
    field->setFont(font);
    const QColor text = displayColor(spec.textColor);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: rgba(0, 0, 0, 102); border: 1.5px solid %2; "
                                        "border-radius: 6px; padding: 6px; }")
                             .arg(text.name(), Palette::accent.name()));
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, &WatermarkEditor::commitEditingText);
    connect(field, &QLineEdit::textChanged, this, &WatermarkEditor::placeTextField);
    m_textField = field;
    refreshLayers();
    placeTextField();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
}

void WatermarkEditor::placeTextField()
{
    if (!m_textField)
        return;
    const WatermarkPlacement &placement = m_watermark.spec().textPlacement;
    const QFontMetrics metrics(m_textField->font());
    const QString shown = m_textField->text().isEmpty() ? m_textField->placeholderText() : m_textField->text();
    const int w = std::min(m_canvas->width(), metrics.horizontalAdvance(shown) + 2 * 6 + 16);
    const int h = metrics.height() + 2 * 6 + 4;
    const QPointF centre(placement.centerX * m_canvas->width(), placement.centerY * m_canvas->height());
    m_textField->setGeometry(int(std::lround(centre.x() - w / 2.0)), int(std::lround(centre.y() - h / 2.0)), w, h);
}

void WatermarkEditor::commitEditingText()
{
    // Return and the focus loss that follows commit once.
    if (!isEditingText() || m_committing)
        return;
    m_committing = true;
    QPointer<QLineEdit> field = m_textField;
    const QString draft = field->text();
    m_textField = nullptr;
    if (!draft.trimmed().isEmpty()) {
        WatermarkSpec spec = m_watermark.spec();
        spec.text = draft;
        spec.textEnabled = true;
        m_watermark.setSpec(spec);
    } else {
        m_watermark.removeText();
    }
    field->removeEventFilter(this);
    field->hide();
    field->deleteLater();
    m_committing = false;
    refreshLayers();
}

bool WatermarkEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        // The layers are drawn at the preview's scale.
        refreshLayers();
        placeTextField();
    } else if (watched == m_textField) {
        if (event->type() == QEvent::FocusOut) {
            commitEditingText();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // No cancel: leaving the field in any way commits it.
            commitEditingText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WatermarkEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && m_addRow->geometry().contains(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WatermarkEditor::dragMoveEvent(QDragMoveEvent *event)
{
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
    for (const QUrl &url : event->mimeData()->urls()) {
        if (FileKinds::classify(url) == FileKind::image) {
            m_watermark.setLogo(url);
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}
