#include "UI/Components/PasswordPromptDialog.h"
#include "UI/Components/PasswordPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QUrl kFile = QUrl::fromLocalFile(QStringLiteral("/tmp/Tax return.pdf"));

QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

/// Runs `act` on the modal window once it is up (the prompt's own event loop is running by then).
void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        act(modal);
    });
}

TEST(PasswordPromptDialogTest, ShowsAMaskedEmptyFieldAndTheFileName)
{
    PasswordPromptDialog dialog(kFile, false);
    QLineEdit *field = dialog.passwordField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Password"));
    EXPECT_EQ(field->size(), QSize(240, 24));
    EXPECT_EQ(dialog.unlockButton()->text(), QStringLiteral("Unlock"));
    EXPECT_TRUE(dialog.unlockButton()->isDefault());
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.isModal());
    const QStringList texts = labelTexts(dialog);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("“Tax return.pdf” is password-protected")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Enter its password to continue. Pellovane never stores it.")));

    const PasswordPromptDialog again(kFile, true);
    EXPECT_TRUE(labelTexts(again).contains(
        QString::fromUtf8("That password didn’t match. Try again — Pellovane never stores it.")));
}

TEST(PasswordPromptDialogTest, ReturnUnlocksAndEscapeCancels)
{
    PasswordPromptDialog dialog(kFile, false);
    dialog.show();
    QTest::keyClicks(dialog.passwordField(), QStringLiteral("pa ss"));
    QTest::keyClick(dialog.passwordField(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.password(), QStringLiteral("pa ss"));

    PasswordPromptDialog cancelled(kFile, false);
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(PasswordPrompterTest, AnswersWithTheTypedTextOrNothing)
{
    PasswordPrompter prompter;
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<PasswordPromptDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("s3cret"));
        dialog->unlockButton()->click();
    });
    EXPECT_EQ(prompter.promptPassword(kFile, false), QStringLiteral("s3cret"));

    whenModal([](QWidget *modal) { qobject_cast<PasswordPromptDialog *>(modal)->unlockButton()->click(); });
    EXPECT_EQ(prompter.promptPassword(kFile, true), QString());

    whenModal([](QWidget *modal) { qobject_cast<PasswordPromptDialog *>(modal)->cancelButton()->click(); });
    EXPECT_EQ(prompter.promptPassword(kFile, true), std::nullopt);
}

TEST(PasswordPrompterTest, AnnouncesTheSkippedFile)
{
    PasswordPrompter prompter;
    QString shown;
    whenModal([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text() + u'\n' + box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    prompter.announceWrongPassword(kFile);
    EXPECT_EQ(shown, QString::fromUtf8("Couldn’t unlock “Tax return.pdf”\nThe password didn’t match, so this file was "
                                       "skipped. Check it and try again."));
}

} // namespace
