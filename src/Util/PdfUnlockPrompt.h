#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/// Asks the user for a PDF's password. The application's own prompt is a modal dialog in the UI layer;
/// tests script it. GUI thread; each call returns only once the user has answered.
class PdfUnlockPrompt {
public:
    virtual ~PdfUnlockPrompt() = default;

    /// Asks for the password of `file`; `wasWrong` says the previous password failed. Returns the text as
    /// entered (possibly empty) when the user chose "Unlock", nothing on "Cancel". Implementations must not
    /// pre-fill, keep, log or show the text.
    virtual std::optional<QString> promptPassword(const QUrl &file, bool wasWrong) = 0;

    /// Tells the user that the third password failed too and the file was skipped.
    virtual void announceWrongPassword(const QUrl &file) = 0;

    /// “<file name>” is password-protected
    static QString promptMessage(const QUrl &file);
    /// The prompt's explanation, first time or after a wrong password.
    static QString promptInformativeText(bool wasWrong);
    /// Couldn’t unlock “<file name>”
    static QString wrongPasswordMessage(const QUrl &file);
    static QString wrongPasswordInformativeText();
};
