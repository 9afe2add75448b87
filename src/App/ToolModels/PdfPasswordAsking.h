#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class PdfUnlockPrompt;
class QObject;

/// Asks for the password of a PDF already known to be locked: up to three questions (the second and third
/// saying the previous password was wrong), Cancel skips at once, a third wrong password is announced and
/// then skips. An empty answer is tried like any other. Every password is tried on the look-up pool, so the
/// GUI thread never opens or decrypts the file (a modern password check alone takes tens of milliseconds).
namespace PdfPasswordAsking {

/// Receives the password that unlocked the file, or nothing when it was skipped (or is no longer readable).
using Finished = std::function<void(std::optional<QString>)>;

/// Starts asking and returns at once; `finished` runs later from `context`'s event loop, never once
/// `context` is gone. The password lives in memory only. GUI thread; `prompt` and `context` must not be null.
void ask(const QUrl &url, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context, Finished finished);

} // namespace PdfPasswordAsking
