#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class WatermarkCanvas;
class WatermarkEditorModel;

/// The text of a watermark typed in place over its canvas, as every watermark editor does it: `start` turns
/// the text on, selects it and puts the inline field where the text lies, with the keyboard focus; Return or
/// the field losing the focus commits once (`escapeCommits`: Esc too). A blank draft turns the text off and
/// keeps the earlier text. `changed` runs after the field comes or goes, so the editor redraws its layers.
/// GUI thread; the canvas and the model outlive it.
class WatermarkTextEditing final : public QObject {
    Q_OBJECT

public:
    struct Look {
        /// The field is named `name` + ".textField".
        QString name;
        /// The opacity of the field's black background.
        double background = 0.4;
        bool escapeCommits = false;
    };

    WatermarkTextEditing(WatermarkCanvas &canvas, WatermarkEditorModel &watermark, Look look, std::function<void()> changed,
                         QObject *parent);

    bool isEditing() const { return !m_field.isNull(); }
    QLineEdit *field() const { return m_field; }

    void start();
    void commit();
    /// Centres the field on the text's place again (the canvas was resized).
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WatermarkCanvas &m_canvas;
    WatermarkEditorModel &m_watermark;
    Look m_look;
    std::function<void()> m_changed;
    QPointer<QLineEdit> m_field;
    bool m_committing = false;
};
