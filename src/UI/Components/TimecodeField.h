#pragma once

#include <QLineEdit>

#include <functional>

/// The editable time of a range edge: shows `seconds` as a timecode and, on Return, hands the typed time
/// ("90", "1:30", "1:30.5") to `onCommit`; a text that is not a time puts the shown value back. While it has
/// focus, a new `seconds` leaves the typing alone. GUI thread.
class TimecodeField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int fieldWidth = 84;

    explicit TimecodeField(std::function<void(double)> onCommit, QWidget *parent = nullptr);

    double seconds() const { return m_seconds; }
    void setSeconds(double seconds);

private:
    void commit();

    std::function<void(double)> m_onCommit;
    double m_seconds = 0;
};
