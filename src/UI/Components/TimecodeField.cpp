#include "UI/Components/TimecodeField.h"

#include "Util/Format.h"

TimecodeField::TimecodeField(std::function<void(double)> onCommit, QWidget *parent)
    : QLineEdit(parent), m_onCommit(std::move(onCommit))
{
    setPlaceholderText(QStringLiteral("0:00.00"));
    setFixedWidth(fieldWidth);
    setText(Format::timecode(m_seconds));
    connect(this, &QLineEdit::returnPressed, this, &TimecodeField::commit);
}

void TimecodeField::setSeconds(double seconds)
{
    m_seconds = seconds;
    if (!hasFocus())
        setText(Format::timecode(seconds));
}

void TimecodeField::commit()
{
    if (const std::optional<double> typed = Format::parseTimecode(text())) {
        if (m_onCommit)
            m_onCommit(*typed);
        return;
    }
    setText(Format::timecode(m_seconds));
}
