#include "UI/Components/PasswordPrompter.h"

#include "UI/Components/PasswordPromptDialog.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <memory>

namespace {

/// Wraps `callback` so that only its first call goes through. Each window answers through it when it
/// finishes and again when it is destroyed, so a window that goes away unanswered (with the window it sits
/// on) still answers once.
template<typename... Args>
std::function<void(Args...)> once(std::function<void(Args...)> callback)
{
    auto pending = std::make_shared<std::function<void(Args...)>>(std::move(callback));
    return [pending](Args... args) {
        if (*pending)
            std::exchange(*pending, nullptr)(std::forward<Args>(args)...);
    };
}

} // namespace

PasswordPrompter::PasswordPrompter(QWidget *parent) : m_parent(parent) {}

void PasswordPrompter::promptPassword(const QUrl &file, bool wasWrong, Answer answer)
{
    auto *dialog = new PasswordPromptDialog(file, wasWrong, m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const Answer reply = once(std::move(answer));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply](int result) {
        // The field is emptied either way, so the dialog keeps no copy until it is deleted.
        std::optional<QString> password = dialog->takePassword();
        reply(result == QDialog::Accepted ? std::move(password) : std::nullopt);
    });
    QObject::connect(dialog, &QObject::destroyed, [reply] { reply(std::nullopt); });
    dialog->open();
}

void PasswordPrompter::announceWrongPassword(const QUrl &file, std::function<void()> dismissed)
{
    auto *box = new QMessageBox(m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setIcon(QMessageBox::Warning);
    const QIcon lockWarning = QIcon::fromTheme(QStringLiteral("dialog-password"));
    if (!lockWarning.isNull())
        box->setIconPixmap(lockWarning.pixmap(48, 48));
    box->setText(PdfUnlockPrompt::wrongPasswordMessage(file));
    box->setInformativeText(PdfUnlockPrompt::wrongPasswordInformativeText());
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    const std::function<void()> reply = once(std::move(dismissed));
    QObject::connect(box, &QDialog::finished, box, [reply] { reply(); });
    QObject::connect(box, &QObject::destroyed, [reply] { reply(); });
    box->open();
}
