/*
 * Builds the control card for one watermark layer and keeps it in step with the model. Each
 * control takes a fresh copy of the whole spec, changes its own field and hands the copy back
 * through setSpec; specChanged then leads to refresh, which writes the model's values into the
 * controls. The text and logo cards share the header and the two placement sliders, and a pointer
 * to member tells the shared slider code which placement to edit. The sliders must exist before
 * the first refresh.
 */
#include "UI/Components/WatermarkLayerCard.h"

#include "UI/Components/LabeledSlider.h"

#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a button that shows only an icon, so the tooltip text is also its accessible name. With an
// empty symbol it has no icon yet: the colour button starts that way and gets its swatch from
// refresh. Auto-default is off so that Return in a dialog does not press it.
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

// Lays out icon, title and trash button in one row, with the stretch pushing the button to the far
// end. The button arrives with another parent and is moved under the row, which owns it from then
// on.
QWidget *header(const QString &title, const QString &symbol, QPushButton *trash, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new pv::SymbolView(symbol, 14, Palette::secondaryLabel, row));
    layout->addWidget(new pv::Label(title, pv::TypeToken::section, row));
    layout->addStretch(1);
    trash->setParent(row);
    trash->setFlat(true);
    layout->addWidget(trash);
    return row;
}

// "85%": the whole part of a fraction × 100.
QString percent(double fraction)
{
    return QString::number(LabeledSlider::wholePart(fraction * 100)) + QLatin1Char('%');
}

// Drops the alpha for display, so a stored colour with transparency still gives a solid swatch and
// a solid starting colour in the dialog.
QColor opaque(const RGBAColor &color)
{
    QColor shown = color.qColor();
    shown.setAlphaF(1);
    return shown;
}

} // namespace

WatermarkLayerCard::WatermarkLayerCard(WatermarkEditorModel &watermark, WatermarkTarget target, const QString &name,
                                       QColor unconvertible, QWidget *parent)
    : QWidget(parent), m_watermark(watermark), m_target(target), m_name(name), m_unconvertible(unconvertible)
{
    const bool text = target == WatermarkTarget::text;
    setObjectName(name + (text ? QStringLiteral(".textControls") : QStringLiteral(".logoControls")));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new pv::GroupedCard(this);
    outer->addWidget(panel);
    auto *card = new QWidget(panel);
    panel->addRow(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const QString removeName = text ? QStringLiteral("Remove text") : QStringLiteral("Remove logo");
    auto *trash = symbolButton(QStringLiteral("trash"), removeName,
                               name + (text ? QStringLiteral(".removeText") : QStringLiteral(".removeLogo")), card);
    // The handler captures which layer the card stands for, so one button serves both kinds of
    // card.
    connect(trash, &QPushButton::clicked, this, [this, text] {
        if (text)
            m_watermark.removeText();
        else
            m_watermark.removeLogo();
    });
    column->addWidget(header(text ? QStringLiteral("Text") : QStringLiteral("Logo"),
                             text ? QStringLiteral("textformat") : QStringLiteral("photo"), trash, card));
    // The size range and step go with the layer: text moves in steps of half a percent, a logo in
    // steps of one percent. The member pointer passed here must name the same placement that
    // refresh picks from m_target.
    if (text) {
        buildText(column, card);
        addPlacementSliders(column, card, &WatermarkSpec::textPlacement, WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize, 0.005);
    } else {
        addPlacementSliders(column, card, &WatermarkSpec::logoPlacement, WatermarkSpec::logoMinSize, WatermarkSpec::logoMaxSize, 0.01);
    }
    // Connected only after the sliders are built, because refresh uses m_size and m_opacity
    // without a null check. The text-only controls are checked there, since a logo card never
    // creates them.
    connect(&watermark, &WatermarkEditorModel::specChanged, this, &WatermarkLayerCard::refresh);
    refresh();
}

void WatermarkLayerCard::buildText(QVBoxLayout *column, QWidget *card)
{
    auto *style = new QHBoxLayout;
    style->setSpacing(16);
    m_color = symbolButton({}, QStringLiteral("Color"), m_name + QStringLiteral(".color"), card);
    connect(m_color, &QPushButton::clicked, this, [this] {
        // The dialog is opened without blocking and deletes itself when closed, so each click
        // makes a new one that starts from the colour the model holds at that moment.
        auto *dialog = new QColorDialog(opaque(m_watermark.spec().textColor), this);
        dialog->setObjectName(m_name + QStringLiteral(".colorDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        // colorSelected comes only when the user accepts, so cancelling leaves the spec as it was.
        connect(dialog, &QColorDialog::colorSelected, &m_watermark, [this](const QColor &chosen) {
            // A colour picked in another model, such as HSV, is converted first so that the red,
            // green and blue parts can be read. An invalid colour is replaced by the fallback
            // given to the constructor.
            const QColor rgb = chosen.isValid() ? chosen.toRgb() : m_unconvertible;
            WatermarkSpec spec = m_watermark.spec();
            spec.textColor = RGBAColor{rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0};
            m_watermark.setSpec(spec);
        });
        dialog->open();
    });
    style->addWidget(m_color);
    m_font = new QComboBox(card);
    m_font->setObjectName(m_name + QStringLiteral(".font"));
    m_font->setAccessibleName(QStringLiteral("Font"));
    // Each item carries the design's string form as its data. Both the handler below and refresh
    // go by that string, so neither depends on the order or the wording of the titles.
    for (const WatermarkFontDesign design : WatermarkFontDesigns::allCases())
        m_font->addItem(WatermarkFontDesigns::title(design), WatermarkFontDesigns::toString(design));
    // `activated` is sent only for a choice by the user, so the setCurrentIndex call in refresh
    // does not write back to the model.
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        WatermarkSpec spec = m_watermark.spec();
        // A string that matches no design falls back to the system design.
        spec.textDesign = WatermarkFontDesigns::fromString(m_font->itemData(index).toString()).value_or(WatermarkFontDesign::system);
        m_watermark.setSpec(spec);
    });
    style->addWidget(m_font);
    m_bold = symbolButton(QStringLiteral("bold"), QStringLiteral("Bold"), m_name + QStringLiteral(".bold"), card);
    m_italic = symbolButton(QStringLiteral("italic"), QStringLiteral("Italic"), m_name + QStringLiteral(".italic"), card);
    for (QPushButton *toggle : {m_bold.data(), m_italic.data()}) {
        toggle->setCheckable(true);
        style->addWidget(toggle);
    }
    // `toggled`, not `clicked`: a screen reader's Toggle checks the button without a click. The model's own
    // change comes back through `refresh` and finds the watermark unchanged.
    connect(m_bold, &QPushButton::toggled, this, [this](bool on) {
        WatermarkSpec spec = m_watermark.spec();
        spec.textBold = on;
        m_watermark.setSpec(spec);
    });
    connect(m_italic, &QPushButton::toggled, this, [this](bool on) {
        WatermarkSpec spec = m_watermark.spec();
        spec.textItalic = on;
        m_watermark.setSpec(spec);
    });
    style->addStretch(1);
    column->addLayout(style);
}

// Adds the two sliders for whichever placement `layer` points to. The opacity range is the same
// for both layers, 0.1 to 1.0, so a layer cannot be made fully invisible from here; only the size
// limits and step come from the caller.
void WatermarkLayerCard::addPlacementSliders(QVBoxLayout *column, QWidget *card, WatermarkPlacement WatermarkSpec::*layer,
                                             double minSize, double maxSize, double sizeStep)
{
    const WatermarkPlacement &placement = m_watermark.spec().*layer;
    m_size = new LabeledSlider({QStringLiteral("Size"), percent(placement.sizeFraction), placement.sizeFraction,
                                minSize, maxSize, sizeStep, QStringLiteral("Small"), QStringLiteral("Large")},
                               card);
    m_size->setObjectName(m_name + QStringLiteral(".size"));
    m_opacity = new LabeledSlider({QStringLiteral("Opacity"), percent(placement.opacity), placement.opacity, 0.1, 1.0,
                                   0.05, QStringLiteral("Faint"), QStringLiteral("Solid")},
                                  card);
    m_opacity->setObjectName(m_name + QStringLiteral(".opacity"));
    // The pointer to member is captured by value and outlives this call. The spec is copied at
    // each edit, not once at build time, so changes made elsewhere in the meantime are kept.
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

// Copies the model's state into the controls. It runs on every specChanged, including those caused
// by this card's own edits, so nothing here may change the spec to a new value or the two would
// keep triggering each other.
void WatermarkLayerCard::refresh()
{
    const WatermarkSpec &spec = m_watermark.spec();
    const WatermarkPlacement &placement = m_target == WatermarkTarget::logo ? spec.logoPlacement : spec.textPlacement;
    m_size->setValue(placement.sizeFraction);
    // The value text is set separately from the value, so both must be updated together or the
    // label would show an old percentage.
    m_size->setValueText(percent(placement.sizeFraction));
    m_opacity->setValue(placement.opacity);
    m_opacity->setValueText(percent(placement.opacity));
    if (m_bold)
        m_bold->setChecked(spec.textBold);
    if (m_italic)
        m_italic->setChecked(spec.textItalic);
    // findData gives -1 for a string that is not in the list, which leaves the combo box with no
    // current item.
    if (m_font)
        m_font->setCurrentIndex(m_font->findData(WatermarkFontDesigns::toString(spec.textDesign)));
    if (m_color) {
        // The colour button has no symbol of its own; this filled square is its icon and is
        // redrawn on each refresh.
        QPixmap swatch(18, 18);
        swatch.fill(opaque(spec.textColor));
        m_color->setIcon(QIcon(swatch));
    }
}
