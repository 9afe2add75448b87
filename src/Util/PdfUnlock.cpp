#include "Util/PdfUnlock.h"

#include "Platform/Core/Logging.h"
#include "Util/PdfUnlockPrompt.h"

#include <QObject>
#include <QPointer>

namespace PdfUnlock {
namespace {

constexpr int kTries = 3;

/// Overwrites a password that failed, so a stray copy doesn't linger in freed memory longer than needed.
void wipe(QString &password)
{
    password.fill(QChar(u'\0'));
    password.clear();
}

/// Hands `outcome` to `finished` from `context`'s event loop, unless `context` is gone by then.
void deliver(const QPointer<QObject> &context, const Finished &finished, Outcome outcome)
{
    if (!context)
        return;
    // The outcome is move-only; the queued call holds it through a shared pointer.
    auto held = std::make_shared<Outcome>(std::move(outcome));
    QMetaObject::invokeMethod(context.data(), [finished, held] { finished(std::move(*held)); }, Qt::QueuedConnection);
}

/// One call of open() on a locked file, kept alive by the prompt's pending answer.
class Unlocking : public std::enable_shared_from_this<Unlocking> {
public:
    Unlocking(QUrl url, PdfDocument document, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context,
              Finished finished)
        : m_url(std::move(url)), m_document(std::move(document)), m_prompt(std::move(prompt)), m_context(context),
          m_finished(std::move(finished))
    {
    }

    void ask()
    {
        m_waiting = true;
        m_prompt->promptPassword(m_url, m_attempt > 0, [self = shared_from_this()](std::optional<QString> password) {
            self->answered(std::move(password));
        });
    }

private:
    void answered(std::optional<QString> password)
    {
        if (!std::exchange(m_waiting, false)) {
            if (password)
                wipe(*password); // a second answer to one question is ignored
            return;
        }
        if (!m_context) {
            if (password)
                wipe(*password); // nobody waits for the outcome any more: ask nothing else
            return;
        }
        if (!password) {
            deliver(m_context, m_finished, Skipped{});
            return;
        }
        if (m_document.unlock(*password)) {
            deliver(m_context, m_finished, Opened{std::move(m_document), std::move(password)});
            return;
        }
        wipe(*password);
        if (++m_attempt < kTries) {
            ask();
            return;
        }
        m_prompt->announceWrongPassword(m_url, [self = shared_from_this()] {
            deliver(self->m_context, self->m_finished, Skipped{});
        });
    }

    const QUrl m_url;
    PdfDocument m_document;
    const std::shared_ptr<PdfUnlockPrompt> m_prompt;
    const QPointer<QObject> m_context;
    const Finished m_finished;
    int m_attempt = 0;
    bool m_waiting = false;
};

} // namespace

void open(const QUrl &url, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context, Finished finished)
{
    Q_ASSERT(prompt && context);
    std::optional<PdfDocument> document;
    try {
        document.emplace(PdfDocument::open(url.toLocalFile()));
    } catch (const PdfError &error) {
        qCDebug(lcPdf).noquote() << "Not a readable PDF:" << error.what();
        deliver(context, finished, Unreadable{});
        return;
    }
    if (!document->isLocked()) {
        deliver(context, finished, Opened{std::move(*document), std::nullopt});
        return;
    }
    std::make_shared<Unlocking>(url, std::move(*document), std::move(prompt), context, std::move(finished))->ask();
}

} // namespace PdfUnlock
