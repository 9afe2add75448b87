#pragma once

#include "App/ToolModels/WatermarkTarget.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class LabeledSlider;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class WatermarkEditorModel;
struct WatermarkPlacement;
struct WatermarkSpec;

/// The card of the selected watermark layer under a watermark preview (video, photo or PDF page). The text's:
/// its header with "Remove text", the colour well (no alpha), the font menu, bold and italic, then the Size
/// (1 % to 30 % of the height) and Opacity sliders. The logo's: its header with "Remove logo", then Size (2 %
/// to 90 % of the width) and Opacity. Every control writes the model at once and the card follows the model.
/// Parts are named "<name>.<part>" ("watermarkEditor.color"). GUI thread; the model outlives the card.
class WatermarkLayerCard final : public QWidget {
    Q_OBJECT

public:
    /// `unconvertible` is what the colour well stores for a colour that cannot be read as sRGB.
    WatermarkLayerCard(WatermarkEditorModel &watermark, WatermarkTarget target, const QString &name, QColor unconvertible,
                       QWidget *parent = nullptr);

private:
    void buildText(QVBoxLayout *column, QWidget *card);
    /// The Size and Opacity sliders, writing the layer's placement.
    void addPlacementSliders(QVBoxLayout *column, QWidget *card, WatermarkPlacement WatermarkSpec::*layer, double minSize,
                             double maxSize, double sizeStep);
    void refresh();

    WatermarkEditorModel &m_watermark;
    WatermarkTarget m_target;
    QString m_name;
    QColor m_unconvertible;
    QPointer<QPushButton> m_color;
    QPointer<QComboBox> m_font;
    QPointer<QPushButton> m_bold;
    QPointer<QPushButton> m_italic;
    LabeledSlider *m_size = nullptr;
    LabeledSlider *m_opacity = nullptr;
};
