#pragma once

#include <QDialog>
#include <QUrl>

class QLineEdit;
class QPushButton;

/// The password prompt for a protected PDF: the file's name, a masked field that is never pre-filled,
/// "Unlock" (default, Return) and "Cancel" (Escape). Modal to its window; show it with `open()`, which
/// returns at once, and read the answer when `finished` comes. GUI thread.
class PasswordPromptDialog : public QDialog {
    Q_OBJECT

public:
    /// `wasWrong` shows the wrong-password text and the lock warning icon instead of the application's.
    PasswordPromptDialog(const QUrl &file, bool wasWrong, QWidget *parent = nullptr);

    /// The text in the field, which is emptied; take it once when the dialog has finished and don't keep it.
    QString takePassword();

    QLineEdit *passwordField() const { return m_field; }
    QPushButton *unlockButton() const { return m_unlock; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_unlock = nullptr;
    QPushButton *m_cancel = nullptr;
};
