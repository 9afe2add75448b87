/*
 * Runs one session of typing watermark text over the canvas. start prepares the model, opens the
 * field and listens to its signals and events; Return, focus loss and, if asked for, Esc all end
 * in commit. m_field marks whether a session is open, so it is set and cleared before the callback
 * runs and the callback sees the right state.
 */
#include "UI/Components/WatermarkTextEditing.h"

#include "UI/Components/WatermarkCanvas.h"
#include "UI/Components/WatermarkLayers.h"

#include "App/ToolModels/WatermarkEditorModel.h"

#include <QKeyEvent>
#include <QLineEdit>

WatermarkTextEditing::WatermarkTextEditing(WatermarkCanvas &canvas, WatermarkEditorModel &watermark, Look look,
                                           std::function<void()> changed, QObject *parent)
    : QObject(parent), m_canvas(canvas), m_watermark(watermark), m_look(std::move(look)), m_changed(std::move(changed))
{
}

void WatermarkTextEditing::start()
{
    // A second start during a session would open another field over the first.
    if (isEditing())
        return;
    WatermarkSpec spec = m_watermark.spec();
    spec.textEnabled = true;
    m_watermark.setSpec(spec);
    if (m_watermark.selected() != WatermarkTarget::text)
        m_watermark.setSelected(WatermarkTarget::text);
    QLineEdit *field = WatermarkLayers::openTextField(m_canvas, spec, m_look.name, m_look.background);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, &WatermarkTextEditing::commit);
    connect(field, &QLineEdit::textChanged, this, &WatermarkTextEditing::place);
    m_field = field;
    m_changed();
    place();
    field->show();
    field->setFocus(Qt::OtherFocusReason);
}

void WatermarkTextEditing::place()
{
    if (m_field)
        WatermarkLayers::placeTextField(*m_field, m_canvas, m_watermark.spec());
}

void WatermarkTextEditing::commit()
{
    // Return and the focus loss that follows commit once.
    if (!isEditing() || m_committing)
        return;
    m_committing = true;
    QPointer<QLineEdit> field = m_field;
    const QString draft = field->text();
    // Cleared before the model is written, so anything that reacts to the change already finds the
    // editing over, and place does nothing.
    m_field = nullptr;
    WatermarkLayers::commitText(m_watermark, draft);
    // Hiding a focused field sends it a FocusOut, so the filter is removed first. Deletion is
    // deferred because commit may have been called from the field's own signal or event.
    field->removeEventFilter(this);
    field->hide();
    field->deleteLater();
    m_committing = false;
    m_changed();
}

bool WatermarkTextEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusOut) {
            commit();
        } else if (m_look.escapeCommits && event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // No cancel: leaving the field in any way commits it.
            commit();
            // Consumes the key, so Esc does not go on to act on whatever lies around the field.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
