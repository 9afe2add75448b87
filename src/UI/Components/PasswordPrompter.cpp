#include "UI/Components/PasswordPrompter.h"

#include "UI/Components/PasswordPromptDialog.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

PasswordPrompter::PasswordPrompter(QWidget *parent) : m_parent(parent) {}

std::optional<QString> PasswordPrompter::promptPassword(const QUrl &file, bool wasWrong)
{
    PasswordPromptDialog dialog(file, wasWrong, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

void PasswordPrompter::announceWrongPassword(const QUrl &file)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Warning);
    const QIcon lockWarning = QIcon::fromTheme(QStringLiteral("dialog-password"));
    if (!lockWarning.isNull())
        box.setIconPixmap(lockWarning.pixmap(48, 48));
    box.setText(PdfUnlockPrompt::wrongPasswordMessage(file));
    box.setInformativeText(PdfUnlockPrompt::wrongPasswordInformativeText());
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
