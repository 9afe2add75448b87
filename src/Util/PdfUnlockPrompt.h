#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

/// Asks the user for a PDF's password without blocking: each question returns at once and is answered later
/// through its callback. The application's own prompt is a window-modal dialog in the UI layer; tests
/// script it. GUI thread: questions are asked and answered there.
class PdfUnlockPrompt {
public:
    /// Receives the text as entered (possibly empty) when the user chose "Unlock", nothing on "Cancel".
    using Answer = std::function<void(std::optional<QString>)>;

    virtual ~PdfUnlockPrompt() = default;

    /// Asks for the password of `file`; `wasWrong` says the previous password failed. Calls `answer` exactly
    /// once, possibly before returning. Implementations must not pre-fill, keep, log or show the text.
    virtual void promptPassword(const QUrl &file, bool wasWrong, Answer answer) = 0;

    /// Tells the user that the third password failed too and the file was skipped. Calls `dismissed`
    /// exactly once when the user has closed the notice, possibly before returning.
    virtual void announceWrongPassword(const QUrl &file, std::function<void()> dismissed) = 0;

    /// “<file name>” is password-protected
    static QString promptMessage(const QUrl &file);
    /// The prompt's explanation, first time or after a wrong password.
    static QString promptInformativeText(bool wasWrong);
    /// Couldn’t unlock “<file name>”
    static QString wrongPasswordMessage(const QUrl &file);
    static QString wrongPasswordInformativeText();
};
