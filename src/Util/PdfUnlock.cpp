#include "Util/PdfUnlock.h"

#include "Util/PdfUnlockPrompt.h"

namespace PdfUnlock {
namespace {

constexpr int kTries = 3;

/// Overwrites a password that failed, so a stray copy doesn't linger in freed memory longer than needed.
void wipe(QString &password)
{
    password.fill(QChar(u'\0'));
    password.clear();
}

} // namespace

Outcome open(const QUrl &url, PdfUnlockPrompt &prompt)
{
    std::optional<PdfDocument> document;
    try {
        document.emplace(PdfDocument::open(url.toLocalFile()));
    } catch (const PdfError &) {
        return Unreadable{};
    }
    if (!document->isLocked())
        return Opened{std::move(*document), std::nullopt};

    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::optional<QString> password = prompt.promptPassword(url, attempt > 0);
        if (!password)
            return Skipped{};
        if (document->unlock(*password))
            return Opened{std::move(*document), std::move(password)};
        wipe(*password);
    }
    prompt.announceWrongPassword(url);
    return Skipped{};
}

} // namespace PdfUnlock
