#pragma once

#include <QString>

class QObject;
class QWidget;

namespace pv {

/// A widget that paints its own text derives from this as well as from QWidget, so that assistive technology
/// reads what a sighted user reads: the kit's accessibility factory gives every such widget a static-text
/// element named `paintedText()` (an accessible name set on the widget wins). A widget calls
/// `paintedTextChanged(this)` whenever that text changes. Controls (buttons, fields) name themselves and do
/// not derive from this. GUI thread.
class PaintedText {
public:
    /// What the widget shows, as one plain sentence in reading order ("1.2 MB", "Drop anything to begin").
    virtual QString paintedText() const = 0;

protected:
    PaintedText();
    PaintedText(const PaintedText &) = delete;
    PaintedText &operator=(const PaintedText &) = delete;
    ~PaintedText() = default;

    /// Tells assistive technology that `self`'s painted text, and so its name, changed.
    static void paintedTextChanged(QObject *self);
};

/// Sets `text` as `widget`'s tooltip without letting it read as markup: a plain sentence stays plain, and one
/// that Qt would take for rich text ("<img src=x>.mp4") is escaped. Screen readers get the plain sentence as
/// the description either way, never the markup. An empty text removes both.
void setPlainToolTip(QWidget *widget, const QString &text);

} // namespace pv
