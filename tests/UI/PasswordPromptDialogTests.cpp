/*
 * Drives the password dialog and the prompter that opens it with simulated keys and clicks. The
 * dialog is first checked alone for its texts, keys and the handing over of the password. The
 * prompter tests then pass in callbacks that count their calls, answer the window that appears and
 * check that each callback ran exactly once. Closed windows are deleted later by a posted event,
 * so the tests send those events before they look for leftovers.
 */
#include "UI/Components/PasswordPromptDialog.h"
#include "UI/Components/PasswordPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Only the file name shows up in the texts; its space checks that the name is displayed decoded.
const QUrl kFile = QUrl::fromLocalFile(QStringLiteral("/tmp/Tax return.pdf"));

// Finds labels at every depth, shown or not, so it also works on a dialog that was never opened.
QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

/// Deletes the windows that closed with Qt::WA_DeleteOnClose.
void deleteClosedWindows()
{
    // Deferred deletes normally wait for the event loop, which these tests do not return to, so
    // they are sent by hand. A null receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

    // The flag marks a second attempt and swaps only the explanation for the one about a wrong
    // password.
    const PasswordPromptDialog again(kFile, true);
    EXPECT_TRUE(labelTexts(again).contains(
        QString::fromUtf8("That password didn’t match. Try again — Pellovane never stores it.")));
}

TEST(PasswordPromptDialogTest, ReturnUnlocksAndEscapeCancelsWithoutBlocking)
{
    PasswordPromptDialog dialog(kFile, false);
    dialog.open(); // returns at once
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The space inside must come through unchanged, since a password may contain one.
    QTest::keyClicks(dialog.passwordField(), QStringLiteral("pa ss"));
    QTest::keyClick(dialog.passwordField(), Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
    EXPECT_EQ(dialog.takePassword(), QStringLiteral("pa ss"));
    EXPECT_TRUE(dialog.passwordField()->text().isEmpty()); // taking empties the field

    PasswordPromptDialog cancelled(kFile, false);
    cancelled.open();
    QSignalSpy rejected(&cancelled, &QDialog::finished);
    // The key goes to the dialog itself, where QDialog turns Escape into a rejection.
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    ASSERT_EQ(rejected.count(), 1);
    EXPECT_EQ(rejected.at(0).at(0).toInt(), QDialog::Rejected);
}

class PasswordPrompterTest : public ::testing::Test {
protected:
    /// The prompter's open dialog of type T, or nullptr.
    template<typename T>
    T *openWindow() const
    {
        // A closed dialog stays a child of the window until its deferred delete runs, so hidden
        // ones are passed over.
        for (T *window : m_window.findChildren<T *>()) {
            if (window->isVisible())
                return window;
        }
        return nullptr;
    }

    // The window must be declared before the prompter that points to it: members are destroyed in
    // reverse, so the prompter goes first.
    QWidget m_window;
    PasswordPrompter m_prompter{&m_window};
};

TEST_F(PasswordPrompterTest, AnswersLaterWithTheTypedTextOrNothing)
{
    // The answer tells an empty password from a cancel: Unlock with nothing typed gives an empty
    // string, and Cancel gives no value even when text was typed.
    struct Case {
        bool wasWrong;
        QString typed;
        bool unlock;
        std::optional<QString> answer;
    };
    const QList<Case> cases{{false, QStringLiteral("s3cret"), true, QStringLiteral("s3cret")},
                            {true, QString(), true, QString()},
                            {true, QStringLiteral("typed"), false, std::nullopt}};
    m_window.show();
    for (const Case &c : cases) {
        int answers = 0;
        std::optional<QString> answer;
        // The callback refers to locals of this round, so it must not run after the round has
        // ended.
        m_prompter.promptPassword(kFile, c.wasWrong, [&](std::optional<QString> text) {
            ++answers;
            answer = std::move(text);
        });
        EXPECT_EQ(answers, 0); // the question is up and nothing waits for it
        auto *dialog = openWindow<PasswordPromptDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(labelTexts(*dialog).contains(PdfUnlockPrompt::promptInformativeText(true)), c.wasWrong);
        QTest::keyClicks(dialog->passwordField(), c.typed);
        (c.unlock ? dialog->unlockButton() : dialog->cancelButton())->click();
        // The answer arrives during the click, before the dialog is deleted.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.answer);
        deleteClosedWindows();
        EXPECT_TRUE(m_window.findChildren<PasswordPromptDialog *>().isEmpty()); // nothing keeps the text
        // Deleting the dialog must not answer a second time.
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(PasswordPrompterTest, AnnouncesTheSkippedFileUntilClosed)
{
    m_window.show();
    int dismissed = 0;
    m_prompter.announceWrongPassword(kFile, [&dismissed] { ++dismissed; });
    auto *box = openWindow<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(box->text() + u'\n' + box->informativeText(),
              QString::fromUtf8("Couldn’t unlock “Tax return.pdf”\nThe password didn’t match, so this file was "
                                "skipped. Check it and try again."));
    // Closing the box is what reports the dismissal, so the count stays 0 until this click.
    box->button(QMessageBox::Ok)->click();
    EXPECT_EQ(dismissed, 1);
    deleteClosedWindows();
    EXPECT_TRUE(m_window.findChildren<QMessageBox *>().isEmpty());
    EXPECT_EQ(dismissed, 1);
}

// Uses no fixture because here the window has to be destroyed before the prompter, the reverse of
// the fixture's order.
TEST(PasswordPrompterWindowGone, OpenQuestionsAnswerCancelOnceWhenTheirWindowGoesAway)
{
    auto window = std::make_unique<QWidget>();
    window->show();
    PasswordPrompter prompter(window.get());
    int answers = 0;
    // Starts with a value, so ending empty proves that the callback delivered a cancel.
    std::optional<QString> answer = QStringLiteral("unanswered");
    prompter.promptPassword(kFile, false, [&](std::optional<QString> text) {
        ++answers;
        answer = std::move(text);
    });
    int dismissed = 0;
    prompter.announceWrongPassword(kFile, [&dismissed] { ++dismissed; });
    // Both windows are still open here. Destroying their parent must release both callers, or they
    // would wait forever.
    window.reset();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(dismissed, 1);
}

} // namespace
