#pragma once

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QToolButton;

/// One two-digit part of a time (hours, minutes or seconds). It shows `value` unless the user is typing;
/// Return or leaving the field commits what was typed: only its digits count, text that reads as no number
/// keeps the current value, and the number is held to 0…`maxValue`. Every commit calls `onCommit`, also for
/// an unchanged number. GUI thread.
class TimeSegment final : public QLineEdit {
    Q_OBJECT

public:
    TimeSegment(int value, int maxValue, std::function<void(int)> onCommit, QWidget *parent = nullptr);

    /// The number `text` commits for a segment showing `value` with the maximum `maxValue`.
    static int parse(const QString &text, int value, int maxValue);
    /// "%02d": 7 gives "07", 123 gives "123".
    static QString formatted(int value);

    int value() const { return m_value; }
    /// Shows `value` unless the user is editing the segment.
    void setValue(int value);
    void setMaxValue(int maxValue);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();

    int m_value;
    int m_maxValue;
    std::function<void(int)> m_onCommit;
};

/// A time of a clip as hours (only for clips of an hour or more), minutes and seconds fields, with a stepper
/// that moves it by one second. Every commit writes the time, held to 0…`maxSeconds`, and calls `onJump`
/// with it. GUI thread.
class TimeStepperField final : public QWidget {
    Q_OBJECT

public:
    TimeStepperField(double seconds, double maxSeconds, std::function<void(double)> onJump, QWidget *parent = nullptr);

    /// `seconds` rounded to whole seconds, halves away from zero.
    static int total(double seconds);
    /// `value` held to 0…`maxSeconds` (a value that is not a number gives 0).
    static double clamped(double value, double maxSeconds);
    static bool showsHours(double maxSeconds) { return maxSeconds >= 3600; }

    double seconds() const { return m_seconds; }
    /// Shows `seconds` (the caller's value changed).
    void setSeconds(double seconds);
    TimeSegment *hours() const { return m_hours; }
    TimeSegment *minutes() const { return m_minutes; }
    TimeSegment *secondsSegment() const { return m_secondsSegment; }
    /// Moves the time by `delta` seconds, unrounded, and commits it.
    void step(double delta);

private:
    void commit(double value);
    void refresh();

    double m_seconds;
    double m_maxSeconds;
    std::function<void(double)> m_onJump;
    TimeSegment *m_hours = nullptr;
    TimeSegment *m_minutes;
    TimeSegment *m_secondsSegment;
};
