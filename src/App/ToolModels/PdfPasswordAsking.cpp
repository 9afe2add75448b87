#include "App/ToolModels/PdfPasswordAsking.h"

#include "App/Background/BackgroundWork.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Util/PdfUnlockPrompt.h"

#include <QPointer>

namespace PdfPasswordAsking {
namespace {

constexpr int kTries = 3;

enum class Trial { unlocked, wrong, unreadable };

/// Overwrites a password that is no longer needed, so a stray copy doesn't linger in freed memory.
void wipe(QString &password)
{
    password.fill(QChar(u'\0'));
    password.clear();
}

/// Opens the file and tries `password`. Look-up pool.
Trial tryPassword(const QUrl &url, const QString &password)
{
    try {
        PdfDocument document = PdfDocument::open(url.toLocalFile());
        return !document.isLocked() || document.unlock(password) ? Trial::unlocked : Trial::wrong;
    } catch (const PdfError &error) {
        qCDebug(lcPdf).noquote() << "Password check: not a readable PDF:" << error.what();
        return Trial::unreadable;
    }
}

/// One `ask`, kept alive by the question or the trial in flight.
class Asking : public std::enable_shared_from_this<Asking> {
public:
    /// GUI thread, as is every member but the trial itself.
    Asking(QUrl url, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context, Finished finished)
        : m_url(std::move(url)), m_prompt(std::move(prompt)), m_context(context), m_finished(std::move(finished)),
          m_trials(new BackgroundWork(BackgroundWork::Lane::light, context))
    {
    }

    void askOnce()
    {
        m_waiting = true;
        m_prompt->promptPassword(m_url, m_attempt > 0, [self = shared_from_this()](std::optional<QString> password) {
            self->answered(std::move(password));
        });
    }

private:
    void answered(std::optional<QString> password)
    {
        if (!std::exchange(m_waiting, false) || !m_context) {
            if (password)
                wipe(*password); // a second answer to one question, or nobody waits any more
            return;
        }
        if (!password) {
            finish(std::nullopt);
            return;
        }
        // The trials go with the context, which fires the token of the one running (a trial opens the file
        // once and cannot stop half way); what it finds is then dropped.
        m_trials->run<Trial>(
            [url = m_url, password = *password](const CancelToken &) { return tryPassword(url, password); },
            [self = shared_from_this(), password = *password](Trial trial) mutable {
                self->tried(trial, std::move(password));
            });
        wipe(*password);
    }

    void tried(Trial trial, QString password)
    {
        if (!m_context) {
            wipe(password);
            return;
        }
        if (trial == Trial::unlocked) {
            finish(std::move(password));
            return;
        }
        wipe(password);
        if (trial == Trial::unreadable) {
            finish(std::nullopt);
            return;
        }
        if (++m_attempt < kTries) {
            askOnce();
            return;
        }
        m_prompt->announceWrongPassword(m_url, [self = shared_from_this()] { self->finish(std::nullopt); });
    }

    /// Hands the outcome over from the context's event loop, also when the prompt answered at once.
    void finish(std::optional<QString> password)
    {
        if (m_trials)
            m_trials->deleteLater();
        if (!m_context)
            return;
        QMetaObject::invokeMethod(
            m_context.data(), [finished = m_finished, password]() { finished(password); }, Qt::QueuedConnection);
    }

    const QUrl m_url;
    const std::shared_ptr<PdfUnlockPrompt> m_prompt;
    const QPointer<QObject> m_context;
    const Finished m_finished;
    const QPointer<BackgroundWork> m_trials; // a child of the context
    int m_attempt = 0;
    bool m_waiting = false;
};

} // namespace

void ask(const QUrl &url, std::shared_ptr<PdfUnlockPrompt> prompt, QObject *context, Finished finished)
{
    Q_ASSERT(prompt && context);
    std::make_shared<Asking>(url, std::move(prompt), context, std::move(finished))->askOnce();
}

} // namespace PdfPasswordAsking
