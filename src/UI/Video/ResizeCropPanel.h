#pragma once

#include <QWidget>

#include <functional>

class AppModel;
class CropAspectPicker;
class QLineEdit;
class ResizeCropModel;

namespace pv {
class Label;
class Switch;
} // namespace pv

/// The resize-and-crop tool's options panel: "Aspect" (the crop shapes, with how to edit the box while one is
/// chosen) and "Resize output" with the output's width and height. Switching resizing on fills both sides from
/// the crop. The fields take whole numbers in the user's locale, held to 8192 a side. Every change writes the
/// model at once; the panel follows the model and the first file. GUI thread; the models outlive it.
class ResizeCropInspector final : public QWidget {
    Q_OBJECT

public:
    ResizeCropInspector(AppModel &app, ResizeCropModel &resize, QWidget *parent = nullptr);

    /// The number typed in a size field, held to 0…8192; none for text that is not a whole number.
    static std::optional<int> typedSide(const QString &text);

private:
    QLineEdit *dimensionField(const QString &title, const QString &objectName, std::function<void(int)> store);
    void refresh();

    AppModel &m_app;
    ResizeCropModel &m_resize;
    CropAspectPicker *m_picker;
    pv::Label *m_hint;
    pv::Switch *m_resizeOn;
    QWidget *m_sizeRow;
    QLineEdit *m_width;
    QLineEdit *m_height;
};
