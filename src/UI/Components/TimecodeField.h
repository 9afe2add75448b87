#pragma once

#include <QLineEdit>

#include <functional>

/// The editable time of a range edge: shows `seconds` as a timecode and hands the typed time ("90", "1:30",
/// "1:30.5") to `onCommit` on Return, and when the field loses the focus after an edit (Tab, a click on
/// another control); a text that is not a time puts the shown value back. While it has focus, a new
/// `seconds` leaves the typing alone. GUI thread.
class TimecodeField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int fieldWidth = 84;

    explicit TimecodeField(std::function<void(double)> onCommit, QWidget *parent = nullptr);

    double seconds() const { return m_seconds; }
    void setSeconds(double seconds);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();

    std::function<void(double)> m_onCommit;
    double m_seconds = 0;
    /// Typed into since the last commit: leaving the field then commits, once.
    bool m_edited = false;
};
