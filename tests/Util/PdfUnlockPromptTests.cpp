/*
 * Fixes the wording of the password prompt and of the notice after the last wrong try, including
 * the curly quotes and apostrophes.
 */
#include "Util/PdfUnlockPrompt.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace {

TEST(PdfUnlockPromptTexts, NameTheFileWithTypographicQuotes)
{
    // The folder and the space matter: the messages show the bare file name, without its path and
    // with the space unescaped.
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/Tax return.pdf"));
    EXPECT_EQ(PdfUnlockPrompt::promptMessage(file), QString::fromUtf8("“Tax return.pdf” is password-protected"));
    // The flag tells whether the previous password was wrong.
    EXPECT_EQ(PdfUnlockPrompt::promptInformativeText(false),
              QStringLiteral("Enter its password to continue. Pellovane never stores it."));
    EXPECT_EQ(PdfUnlockPrompt::promptInformativeText(true),
              QString::fromUtf8("That password didn’t match. Try again — Pellovane never stores it."));
    EXPECT_EQ(PdfUnlockPrompt::wrongPasswordMessage(file), QString::fromUtf8("Couldn’t unlock “Tax return.pdf”"));
    EXPECT_EQ(PdfUnlockPrompt::wrongPasswordInformativeText(),
              QString::fromUtf8("The password didn’t match, so this file was skipped. Check it and try again."));
}

} // namespace
