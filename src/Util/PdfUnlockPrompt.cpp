/*
 * Builds the wording of the password question and of the notice after the last failure, naming the
 * file by the last part of its path so that folders are not shown.
 */
#include "Util/PdfUnlockPrompt.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString fileName(const QUrl &file)
{
    // QFileInfo needs a local path; for other URLs the last segment of the URL serves.
    return file.isLocalFile() ? QFileInfo(file.toLocalFile()).fileName() : file.fileName();
}

} // namespace

QString PdfUnlockPrompt::promptMessage(const QUrl &file)
{
    return u"\u201C"_s + fileName(file) + u"\u201D is password-protected"_s;
}

QString PdfUnlockPrompt::promptInformativeText(bool wasWrong)
{
    return wasWrong ? u"That password didn\u2019t match. Try again \u2014 Pellovane never stores it."_s
                    : u"Enter its password to continue. Pellovane never stores it."_s;
}

QString PdfUnlockPrompt::wrongPasswordMessage(const QUrl &file)
{
    return u"Couldn\u2019t unlock \u201C"_s + fileName(file) + u"\u201D"_s;
}

QString PdfUnlockPrompt::wrongPasswordInformativeText()
{
    return u"The password didn\u2019t match, so this file was skipped. Check it and try again."_s;
}
