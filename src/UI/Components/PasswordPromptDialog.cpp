/*
 * Builds the password prompt and hands back what was typed. The buttons' roles lead to accept() or
 * reject(), so whoever opened the dialog learns the choice from its result and then calls
 * takePassword(). Closing doesn't empty the field; only taking the text does, so it should be
 * taken after a cancel too.
 */
#include "UI/Components/PasswordPromptDialog.h"

#include "Util/PdfUnlockPrompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 240;
constexpr int kFieldHeight = 24;
constexpr int kIconSize = 48;

QIcon promptIcon(bool wasWrong, const QWidget *widget)
{
    // A first prompt prefers the application's icon, and a retry the theme's lock. If the
    // preferred one is missing, the style's question or warning icon stands in.
    if (!wasWrong) {
        const QIcon appIcon = QApplication::windowIcon();
        if (!appIcon.isNull())
            return appIcon;
    }
    const QIcon lockWarning = QIcon::fromTheme(QStringLiteral("dialog-password"));
    if (wasWrong && !lockWarning.isNull())
        return lockWarning;
    return widget->style()->standardIcon(wasWrong ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxQuestion);
}

} // namespace

PasswordPromptDialog::PasswordPromptDialog(const QUrl &file, bool wasWrong, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QApplication::applicationDisplayName());

    auto *icon = new QLabel(this);
    // The icon is asked for at 48 by 48, but the pixmap may be smaller if the icon has no such
    // size.
    icon->setPixmap(promptIcon(wasWrong, this).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);

    auto *message = new QLabel(PdfUnlockPrompt::promptMessage(file), this);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);

    auto *informative = new QLabel(PdfUnlockPrompt::promptInformativeText(wasWrong), this);
    informative->setWordWrap(true);

    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(QStringLiteral("Password"));
    m_field->setFixedSize(kFieldWidth, kFieldHeight);

    auto *buttons = new QDialogButtonBox(this);
    m_unlock = buttons->addButton(QStringLiteral("Unlock"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Makes Return in the password field press Unlock.
    m_unlock->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Made without a parent; the outer layout takes ownership when it is added below, and the
    // widgets stay children of the dialog.
    auto *text = new QVBoxLayout;
    text->addWidget(message);
    text->addWidget(informative);
    text->addWidget(m_field);
    text->addWidget(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(text);

    // Typing goes straight into the field.
    m_field->setFocus();
}

QString PasswordPromptDialog::takePassword()
{
    // Copied before the clear, which would otherwise lose it. A second call returns an empty
    // string, so the caller must hold on to the first result for as long as it needs it.
    const QString text = m_field->text();
    m_field->clear();
    return text;
}
