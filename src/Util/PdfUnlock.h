#pragma once

#include "Platform/Pdf/PdfDocument.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class PdfUnlockPrompt;
class QObject;

/// Opens a PDF for a PDF tool and, when it is password-protected, asks for its password up to three times.
/// The password that worked travels with the outcome in memory only; nothing is logged or stored.
namespace PdfUnlock {

/// The file can be processed: the document (unlocked when it was locked) and the password that unlocked it
/// (nothing when the file was not locked).
struct Opened {
    PdfDocument document;
    std::optional<QString> password;
};
/// The user cancelled a prompt, or three passwords failed.
struct Skipped {};
/// The file could not be opened as a PDF.
struct Unreadable {};

/// One of the three outcomes of `open`. Move-only, since it may own the opened document.
class Outcome {
public:
    Outcome(Opened opened) : m_value(std::move(opened)) {}
    Outcome(Skipped skipped) : m_value(skipped) {}
    Outcome(Unreadable unreadable) : m_value(unreadable) {}

    bool isOpened() const { return std::holds_alternative<Opened>(m_value); }
    bool isSkipped() const { return std::holds_alternative<Skipped>(m_value); }
    bool isUnreadable() const { return std::holds_alternative<Unreadable>(m_value); }

    /// The opened document and password, or nullptr for the other outcomes.
    Opened *opened() { return std::get_if<Opened>(&m_value); }
    const Opened *opened() const { return std::get_if<Opened>(&m_value); }

private:
    std::variant<Skipped, Unreadable, Opened> m_value;
};

using Finished = std::function<void(Outcome)>;

/// Opens `url` and returns at once; `finished` receives the outcome later, from `context`'s event loop, and
/// never once `context` is gone (a prompt still open then asks nothing more). A locked file is offered to
/// `prompt` up to three times (the second and third time saying the previous password was wrong); Cancel
/// skips at once, and a third wrong password is announced, then skipped once the notice is closed. An empty
/// answer is tried like any other. A file that is not a readable PDF is unreadable without a prompt. The
/// prompt is kept alive until the outcome is known. GUI thread; `prompt` and `context` must not be null.
void open(const QUrl &url, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context, Finished finished);

} // namespace PdfUnlock
