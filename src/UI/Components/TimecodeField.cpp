#include "UI/Components/TimecodeField.h"

#include "Util/Format.h"

#include <QFocusEvent>

TimecodeField::TimecodeField(std::function<void(double)> onCommit, QWidget *parent)
    : QLineEdit(parent), m_onCommit(std::move(onCommit))
{
    setPlaceholderText(QStringLiteral("0:00.00"));
    setFixedWidth(fieldWidth);
    setText(Format::timecode(m_seconds));
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    // Not editingFinished: whether it fires on a focus loss follows the text's changes since it last fired,
    // not the typing since the last commit, so it could commit a Return's time twice or miss an edit.
    connect(this, &QLineEdit::returnPressed, this, &TimecodeField::commit);
}

void TimecodeField::setSeconds(double seconds)
{
    m_seconds = seconds;
    if (!hasFocus())
        setText(Format::timecode(seconds));
}

void TimecodeField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu opening over the field, or another window coming to the front, keeps the field's focus within
    // its window: the edit goes on. An untouched field commits nothing, so its shown (rounded) time never
    // replaces the exact one.
    if (m_edited && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        commit();
}

void TimecodeField::commit()
{
    m_edited = false;
    if (const std::optional<double> typed = Format::parseTimecode(text())) {
        if (m_onCommit)
            m_onCommit(*typed);
        return;
    }
    setText(Format::timecode(m_seconds));
}
