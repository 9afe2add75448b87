/*
 * Edits a clip time through separate number segments and a pair of arrows, with m_seconds as the
 * one stored time. A segment parses its text and hands the number to a callback, which rebuilds
 * the whole time from m_seconds and that one part; the arrows add a delta instead. Both paths end
 * in TimeStepperField::commit, which clamps, stores, refreshes the segments and then reports the
 * time. A time set from outside through setSeconds is shown without being clamped or reported.
 */
#include "UI/Subtitles/TimeStepperField.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

TimeSegment::TimeSegment(int value, int maxValue, std::function<void(int)> onCommit, QWidget *parent)
    : QLineEdit(parent), m_value(value), m_maxValue(maxValue), m_onCommit(std::move(onCommit))
{
    setFixedWidth(38);
    setAlignment(Qt::AlignCenter);
    setText(formatted(value));
    setMaxValue(maxValue);
    connect(this, &QLineEdit::returnPressed, this, &TimeSegment::commit);
}

int TimeSegment::parse(const QString &text, int value, int maxValue)
{
    // Other characters are skipped rather than ending the number, so "1a5" reads as 15 and "-5" as
    // 5.
    QString digits;
    for (const QChar c : text)
        if (c.isNumber())
            digits += c;
    // An empty digit string fails the conversion, so a cleared segment falls back to the current
    // value.
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // Only the digits 0 to 9 read as a number; other numerals and overflows keep the current value.
    const bool ascii = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qlonglong chosen = ok && ascii ? n : value;
    // The clamp runs in 64 bits, before the narrowing to int. With a maximum of 59, "75" gives 59.
    // The inner max keeps the bounds in order for a negative maximum, which then allows only 0.
    return static_cast<int>(std::clamp<qlonglong>(chosen, 0, std::max(0, maxValue)));
}

QString TimeSegment::formatted(int value) { return QString::asprintf("%02d", value); }

void TimeSegment::setValue(int value)
{
    // The value is stored even while the text is left alone, because commit falls back to it when
    // the typed text has no usable number.
    m_value = value;
    if (!hasFocus())
        setText(formatted(value));
}

void TimeSegment::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
    const QString range = QStringLiteral("0–") + QString::number(maxValue);
    pv::setPlainToolTip(this, range);
}

void TimeSegment::focusOutEvent(QFocusEvent *event)
{
    // The base class finishes its own focus handling first, then whatever the text holds is
    // committed, edited or not.
    QLineEdit::focusOutEvent(event);
    commit();
}

void TimeSegment::commit()
{
    // The text is set directly because setValue leaves a focused segment alone, and Return commits
    // while the focus is still here. m_value is not changed here; in a TimeStepperField it is
    // updated when the callback leads to refresh.
    const int n = parse(text(), m_value, m_maxValue);
    setText(formatted(n));
    if (m_onCommit)
        m_onCommit(n);
}

TimeStepperField::TimeStepperField(double seconds, double maxSeconds, std::function<void(double)> onJump, QWidget *parent)
    : QWidget(parent), m_seconds(seconds), m_maxSeconds(maxSeconds), m_onJump(std::move(onJump))
{
    setObjectName(QStringLiteral("timeStepperField"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto colon = [this] { return new pv::Label(QStringLiteral(":"), pv::TypeToken::secondary, this); };
    const int t = total(seconds);
    // For a shorter clip m_hours stays null, which refresh has to check.
    if (showsHours(maxSeconds)) {
        m_hours = new TimeSegment(t / 3600, static_cast<int>(maxSeconds) / 3600, [this](int h) {
            // The callbacks read m_seconds when they run, not the t of construction. They work in
            // whole seconds, so a fraction is dropped. From 3725 (1:02:05), typing 2 hours gives
            // 7200 + 125 = 7325.
            const int now = total(m_seconds);
            commit(h * 3600 + now % 3600);
        }, this);
        m_hours->setObjectName(QStringLiteral("timeStepperField.hours"));
        m_hours->setAccessibleName(QStringLiteral("Hours"));
        row->addWidget(m_hours);
        row->addWidget(colon());
    }
    m_minutes = new TimeSegment((t % 3600) / 60, 59, [this](int m) {
        // Hours and seconds are kept: from 3725, typing 10 minutes gives 3600 + 600 + 5 = 4205.
        const int now = total(m_seconds);
        commit((now / 3600) * 3600 + m * 60 + now % 60);
    }, this);
    m_minutes->setObjectName(QStringLiteral("timeStepperField.minutes"));
    m_minutes->setAccessibleName(QStringLiteral("Minutes"));
    row->addWidget(m_minutes);
    row->addWidget(colon());
    m_secondsSegment = new TimeSegment(t % 60, 59, [this](int s) {
        // Whole minutes, hours included, are kept: from 3725, typing 30 gives 3720 + 30 = 3750.
        const int now = total(m_seconds);
        commit((now / 60) * 60 + s);
    }, this);
    m_secondsSegment->setObjectName(QStringLiteral("timeStepperField.seconds"));
    m_secondsSegment->setAccessibleName(QStringLiteral("Seconds"));
    row->addWidget(m_secondsSegment);

    // The stepper: one second earlier or later, unrounded.
    auto *stepper = new QWidget(this);
    stepper->setObjectName(QStringLiteral("timeStepperField.stepper"));
    stepper->setAccessibleName(QStringLiteral("Nudge by a second"));
    pv::setPlainToolTip(stepper, QStringLiteral("Nudge by a second"));
    auto *arrows = new QVBoxLayout(stepper);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    const auto arrow = [this, stepper, arrows](Qt::ArrowType type, double delta, const QString &name) {
        auto *button = new QToolButton(stepper);
        button->setArrowType(type);
        button->setObjectName(name);
        button->setAccessibleName(delta > 0 ? QStringLiteral("Nudge by a second later")
                                            : QStringLiteral("Nudge by a second earlier"));
        pv::setPlainToolTip(button, QStringLiteral("Nudge by a second"));
        button->setFixedSize(18, 12);
        // While an arrow is held down, clicked is emitted repeatedly, so each repeat is a full
        // step and commit.
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, delta] { step(delta); });
        arrows->addWidget(button);
    };
    arrow(Qt::UpArrow, 1, QStringLiteral("timeStepperField.up"));
    arrow(Qt::DownArrow, -1, QStringLiteral("timeStepperField.down"));
    row->addWidget(stepper);
}

int TimeStepperField::total(double seconds)
{
    return std::isfinite(seconds) ? static_cast<int>(std::round(seconds)) : 0;
}

double TimeStepperField::clamped(double value, double maxSeconds)
{
    // NaN needs its own test, since it compares false with everything. Positive infinity passes
    // here and is then held to the maximum.
    if (std::isnan(value) || value < 0)
        value = 0;
    return std::min(value, std::max(0.0, maxSeconds));
}

void TimeStepperField::setSeconds(double seconds)
{
    // onJump is not called, so the owner can answer a jump by setting the time again without
    // starting a loop.
    m_seconds = seconds;
    refresh();
}

void TimeStepperField::step(double delta)
{
    // The stepper's own range is 0…max(1, maxSeconds); the commit then holds the time to the clip.
    commit(std::clamp(m_seconds + delta, 0.0, std::max(1.0, m_maxSeconds)));
}

void TimeStepperField::commit(double value)
{
    // The time is stored first because refresh reads it, and because a callback asking for
    // seconds() should get the new time. The clamp also covers parts that are valid alone: 2:59:00
    // in a clip of 7500 seconds becomes 7500.
    m_seconds = clamped(value, m_maxSeconds);
    refresh();
    if (m_onJump)
        m_onJump(m_seconds);
}

void TimeStepperField::refresh()
{
    // The parts are split from one rounded total, so they carry together: 59.6 shows as 01 and 00.
    // A segment that has the focus keeps its typed text.
    const int t = total(m_seconds);
    if (m_hours)
        m_hours->setValue(t / 3600);
    m_minutes->setValue((t % 3600) / 60);
    m_secondsSegment->setValue(t % 60);
}
