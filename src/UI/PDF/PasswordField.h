#pragma once

#include <QLineEdit>

/// One of the password strip's two fields: a line edit that shows dots for what is typed, its title as the
/// placeholder, 128 points wide (104 in a compact strip row) and 44 high on the inset glass. It is read as
/// "Confirm password" when titled "Confirm", else "New password". Return does nothing. The text lives only
/// here and in the strip that owns the field; neither keeps it after the strip goes away. GUI thread.
class PasswordField final : public QLineEdit {
    Q_OBJECT

public:
    PasswordField(const QString &title, const QString &objectName, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void readCompact();
};
