/*
 * Finds out which PDFs of a batch are locked and collects their passwords before any job is built.
 * A background task fills one locked flag per file, then askNext walks the list on the GUI thread,
 * asking for one locked file at a time, and finish hands over the files still kept. A shared
 * Pending carries the state from callback to callback, and m_isPreparing lets only one such chain
 * exist at a time.
 */
#include "App/ToolModels/PdfLockCheck.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "App/ToolModels/PdfPasswordAsking.h"
#include "Util/PdfUnlockPrompt.h"

namespace {

/// Whether the file at `url` is a PDF that needs a password. A file that does not open is not locked: its
/// job will say what is wrong with it. Runs on the look-up pool.
bool isLocked(const QUrl &url)
{
    try {
        return PdfDocument::open(url.toLocalFile()).isLocked();
    } catch (const PdfError &error) {
        qCDebug(lcPdf).noquote() << "Lock check: not a readable PDF:" << error.what();
        return false;
    }
}

} // namespace

// The state of one check. The four lists run in parallel, so an index means the same file in each
// of them.
struct PdfLockCheck::Pending {
    QList<FileItem> files;
    QList<bool> locked;
    QList<std::optional<QString>> passwords;
    // Starts as true for each file; only a locked file that gets no password is struck out.
    QList<bool> kept;
    // Built with an empty owner, so releasing it never deletes the prompt; it still tests true
    // when a prompt was given.
    std::shared_ptr<PdfUnlockPrompt> prompt;
    Finished finished;
    // The next file to look at. It only moves forward, so no file is asked about twice.
    qsizetype next = 0;
};

PdfLockCheck::PdfLockCheck(QObject *parent) : QObject(parent) {}

bool PdfLockCheck::run(QList<FileItem> files, PdfUnlockPrompt *prompt, Finished finished)
{
    if (m_isPreparing)
        return false;
    auto pending = std::make_shared<Pending>();
    pending->files = std::move(files);
    pending->passwords.resize(pending->files.size());
    pending->kept.fill(true, pending->files.size());
    // The prompt belongs to the UI; the unlock flow only needs to reach it while this check runs.
    if (prompt)
        pending->prompt = std::shared_ptr<PdfUnlockPrompt>(std::shared_ptr<void>(), prompt);
    pending->finished = std::move(finished);
    setPreparing(true);

    // The worker gets its own list of URLs and never touches Pending, which stays with the GUI
    // thread.
    QList<QUrl> urls;
    urls.reserve(pending->files.size());
    for (const FileItem &file : pending->files)
        urls << file.url;
    m_work.run<QList<bool>>(
        [urls](const CancelToken &cancel) {
            QList<bool> locked;
            locked.reserve(urls.size());
            for (const QUrl &url : urls) {
                cancel.throwIfCancelled();
                // Adds one entry per URL, unreadable files included, which keeps the flags in step
                // with the files.
                locked << isLocked(url);
            }
            return locked;
        },
        [this, pending](QList<bool> locked) {
            pending->locked = std::move(locked);
            askNext(pending);
        },
        [this](std::exception_ptr error) {
            qCWarning(lcPdf).noquote() << "The lock check of a PDF batch failed:" << Error::describe(error);
            setPreparing(false);
        });
    return true;
}

void PdfLockCheck::askNext(const std::shared_ptr<Pending> &pending)
{
    // With locked flags false, true, false, true the walk stops at 1, then at 3, and ends at 4,
    // where finish takes over.
    while (pending->next < pending->files.size() && !pending->locked.at(pending->next))
        ++pending->next;
    if (pending->next == pending->files.size()) {
        finish(pending);
        return;
    }
    // Moves on before asking, so the answer's callback can call askNext directly; it keeps its own
    // index for storing the result.
    const qsizetype index = pending->next++;
    if (!pending->prompt) {
        pending->kept[index] = false; // nobody can be asked for the password
        askNext(pending);
        return;
    }
    PdfPasswordAsking::ask(pending->files.at(index).url, pending->prompt, this,
                           [this, pending, index](std::optional<QString> password) {
                               if (password)
                                   pending->passwords[index] = std::move(password);
                               else
                                   pending->kept[index] = false;
                               askNext(pending);
                           });
}

void PdfLockCheck::finish(const std::shared_ptr<Pending> &pending)
{
    QList<UnlockedFile> unlocked;
    for (qsizetype index = 0; index < pending->files.size(); ++index) {
        // An unlocked file is handed over with an empty password, a locked one with the password
        // that was obtained.
        if (pending->kept.at(index))
            unlocked << UnlockedFile{pending->files.at(index), std::move(pending->passwords[index])};
    }
    // Taken out of Pending and called last: preparing has ended by then, so the callback may
    // itself begin a new run.
    const Finished finished = std::move(pending->finished);
    pending->passwords.clear();
    setPreparing(false);
    finished(std::move(unlocked));
}

void PdfLockCheck::setPreparing(bool preparing)
{
    if (m_isPreparing == preparing)
        return;
    m_isPreparing = preparing;
    Q_EMIT isPreparingChanged();
}
