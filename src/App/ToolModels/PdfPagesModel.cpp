/*
 * Keeps an editable picture of the loaded PDFs as lists of page references and turns it into
 * output jobs; the source files are only read. A load runs from sync through a first read of each
 * file, one password question at a time for the locked ones, a second read of those that got a
 * password, and finishLoading, which publishes the result. Edits go through mutate, which
 * snapshots the documents for undo, and setDocs stores the new state and signals it. Pages are
 * tracked by id, so selection, anchor and drag targets outlive moves, while passwords, file items
 * and warning flags are keyed by source URL and must be pruned together with the documents.
 */
#include "App/ToolModels/PdfPagesModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "App/ToolModels/PdfModelSupport.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Tools/PDF/Pages/PdfComposer.h"
#include "Tools/PDF/Pages/PdfPagesJob.h"
#include "App/ToolModels/PdfPasswordAsking.h"
#include "Util/PdfUnlockPrompt.h"

#include <QFileInfo>

#include <algorithm>

/// What the editor needs to know of one source PDF, read on the look-up pool.
struct PdfPagesModel::Facts {
    // Only an opened file becomes a document in finishLoading, and only a locked one is asked
    // about in askNext. The default below is unreadable, so a file on which open throws needs no
    // further handling.
    enum class Status { opened, locked, unreadable };
    Status status = Status::unreadable;
    int pages = 0;
    bool hasFormFields = false;
    bool hasBookmarks = false;
};

/// One `sync` on its way: the files, what was read of them, and the passwords the prompt gave.
struct PdfPagesModel::Loading {
    // The value of m_loadGeneration when this load began; an answer from the prompt counts only
    // while the two still match.
    quint64 generation = 0;
    QList<FileItem> files;
    // Runs parallel to files, one entry per file in the same order, and so does passwords, where
    // an empty entry means none was given.
    QList<Facts> facts;
    QList<std::optional<QString>> passwords;
    // The index askNext looks at next. It only moves forward, so a file is asked about at most
    // once per load.
    qsizetype next = 0;
    std::shared_ptr<PdfUnlockPrompt> prompt;
};

PdfPagesModel::PdfPagesModel(QObject *parent) : PdfPagesModel(OutputPolicy(), parent) {}

PdfPagesModel::PdfPagesModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent)
{
    connect(&m_thumbnails, &PdfThumbnailRenderer::thumbnailReady, this, &PdfPagesModel::thumbnailReady);
}

void PdfPagesModel::setOptions(const PdfPagesOptions &options)
{
    storeOptions(m_options, options);
}

int PdfPagesModel::totalPages() const
{
    int total = 0;
    for (const PdfEditorDoc &doc : m_docs)
        total += int(doc.pages.size());
    return total;
}

QList<PdfComposition> PdfPagesModel::compositions() const
{
    return PdfComposer::compositions(m_docs, m_selection, m_options);
}

// Loading ---------------------------------------------------------------------------------------------------

PdfPagesModel::Facts PdfPagesModel::readFacts(const QUrl &url, const std::optional<QString> &password)
{
    Facts facts;
    try {
        PdfDocument document = PdfDocument::open(url.toLocalFile());
        // Without a password unlock isn't even tried. A file still locked returns here with no
        // pages and no flags, in the first read as well as after a password that doesn't fit.
        if (document.isLocked() && !(password && document.unlock(*password))) {
            facts.status = Facts::Status::locked;
            return facts;
        }
        facts.status = Facts::Status::opened;
        facts.pages = document.pageCount();
        facts.hasFormFields = document.hasFormFields();
        facts.hasBookmarks = document.hasBookmarks();
    } catch (const PdfError &error) {
        qCDebug(lcPdf).noquote() << "Page editor: not a readable PDF:" << error.what();
    }
    return facts;
}

void PdfPagesModel::sync(const QList<FileItem> &files)
{
    const QList<FileItem> pdfs = PdfModelSupport::pdfFiles(files);
    const QList<QUrl> urls = PdfModelSupport::pdfUrls(pdfs);
    // Order counts: the same files in another order are a new set and are loaded afresh.
    if (urls == m_loadedURLs)
        return;
    // The shortcut holds only once loading is done, since a load in flight would still add the
    // removed files in finishLoading. With a, b, c loaded, a sync of a, c keeps the edits, while
    // c, a or a, d starts over.
    if (!m_isLoading && isSubsequence(urls, m_loadedURLs)) {
        keepOnly(urls);
        return;
    }
    // Stored before reset emits its signals, so a slot that calls sync again with the same files
    // returns early instead of starting a second load.
    m_loadedURLs = urls;
    reset();

    auto loading = std::make_shared<Loading>();
    loading->generation = ++m_loadGeneration;
    loading->files = pdfs;
    // Sized up front because askNext writes the answers by index.
    loading->passwords.resize(pdfs.size());
    // The prompt belongs to the UI; the unlock flow only needs to reach it while this load runs.
    if (m_prompt)
        loading->prompt = std::shared_ptr<PdfUnlockPrompt>(std::shared_ptr<void>(), m_prompt);
    for (const FileItem &file : pdfs)
        m_sourceItems.insert(file.url, file);
    setLoading(true);
    // The work gets its own copy of the URLs and touches no member, as it runs off the GUI thread;
    // the two callbacks are what change the model.
    m_reading.run<QList<Facts>>(
        [urls](const CancelToken &cancel) {
            QList<Facts> facts;
            for (const QUrl &url : urls) {
                cancel.throwIfCancelled();
                // Unreadable and locked files add an entry too, otherwise the facts would no
                // longer line up with the files.
                facts << readFacts(url, std::nullopt);
            }
            return facts;
        },
        [this, loading](QList<Facts> facts) {
            loading->facts = std::move(facts);
            askNext(loading);
        },
        [this](std::exception_ptr error) {
            qCWarning(lcPdf).noquote() << "The page editor could not read its PDFs:" << Error::describe(error);
            m_loadedURLs.clear(); // the next sync tries again
            setLoading(false);
        });
}

void PdfPagesModel::askNext(const std::shared_ptr<Loading> &loading)
{
    // Skips what needs no password. The loop stops at the next locked file or at the end.
    while (loading->next < loading->files.size() && loading->facts.at(loading->next).status != Facts::Status::locked)
        ++loading->next;
    // With no prompt the remaining locked files keep their status and end up in lockedOut.
    if (loading->next == loading->files.size() || !loading->prompt) {
        readUnlocked(loading);
        return;
    }
    // Moves past this file before asking, so a refusal leads on to the next file rather than to
    // the same question again.
    const qsizetype index = loading->next++;
    PdfPasswordAsking::ask(loading->files.at(index).url, loading->prompt, this,
                           [this, loading, index](std::optional<QString> password) {
                               if (loading->generation != m_loadGeneration)
                                   return; // a newer set of files replaced this one
                               // A refused question stores no password, which keeps the file out
                               // of the second read. The answer arrives queued through the event
                               // loop, so the call below doesn't pile up on the stack, however
                               // many files are locked.
                               loading->passwords[index] = std::move(password);
                               askNext(loading);
                           });
}

void PdfPagesModel::readUnlocked(const std::shared_ptr<Loading> &loading)
{
    // Each entry carries the file's index in the load, since the second read covers only some of
    // the files. If of files 0, 1 and 2 only 2 got a password, the list has one entry and its
    // facts, at position 0, replace those at index 2.
    QList<std::pair<qsizetype, std::pair<QUrl, std::optional<QString>>>> unlocked;
    for (qsizetype index = 0; index < loading->files.size(); ++index) {
        if (loading->passwords.at(index))
            unlocked.append({index, {loading->files.at(index).url, loading->passwords.at(index)}});
    }
    if (unlocked.isEmpty()) {
        finishLoading(loading);
        return;
    }
    m_reading.run<QList<Facts>>(
        [unlocked](const CancelToken &cancel) {
            QList<Facts> facts;
            for (const auto &[index, source] : unlocked) {
                cancel.throwIfCancelled();
                facts << readFacts(source.first, source.second);
            }
            return facts;
        },
        [this, loading, unlocked](QList<Facts> facts) {
            for (qsizetype at = 0; at < unlocked.size(); ++at)
                loading->facts[unlocked.at(at).first] = facts.at(at);
            finishLoading(loading);
        },
        [this](std::exception_ptr error) {
            qCWarning(lcPdf).noquote() << "The page editor could not read its unlocked PDFs:"
                                       << Error::describe(error);
            // An empty list differs from any set with a PDF in it, so syncing the same files again
            // reloads them.
            m_loadedURLs.clear();
            setLoading(false);
        });
}

void PdfPagesModel::finishLoading(const std::shared_ptr<Loading> &loading)
{
    QList<PdfEditorDoc> docs;
    QStringList lockedOut;
    bool hasFormFields = false;
    bool hasBookmarks = false;
    for (qsizetype index = 0; index < loading->files.size(); ++index) {
        const FileItem &file = loading->files.at(index);
        const Facts &facts = loading->facts.at(index);
        // Locked and unreadable files are treated alike here: listed by name, with no document,
        // password or flags stored.
        if (facts.status != Facts::Status::opened) {
            lockedOut << file.displayName();
            continue;
        }
        std::optional<QString> &password = loading->passwords[index];
        // The password is copied here first because the thumbnail call below moves it away.
        if (password)
            m_passwords.insert(file.url, *password);
        m_thumbnails.addSource(file.url, facts.pages, std::move(password));
        hasFormFields = hasFormFields || facts.hasFormFields;
        hasBookmarks = hasBookmarks || facts.hasBookmarks;
        m_sourceFlags.insert(file.url, SourceFlags{facts.hasFormFields, facts.hasBookmarks});
        // The document takes the file name without its last suffix, so "report.v2.pdf" becomes
        // "report.v2".
        PdfEditorDoc doc{QUuid::createUuid(), file.url, QFileInfo(file.url.toLocalFile()).completeBaseName(), {}};
        doc.pages.reserve(facts.pages);
        // Each page gets an id of its own, apart from its URL and index; selection, anchor and
        // drops refer to that id wherever the page moves.
        for (int page = 0; page < facts.pages; ++page)
            doc.pages.append(PdfPageRef(QUuid::createUuid(), file.url, page, 0));
        docs << doc;
    }
    setDocs(std::move(docs));
    if (storeIfChanged(m_warnings, PdfComposer::warnings(hasFormFields, hasBookmarks)))
        Q_EMIT warningsChanged();
    if (storeIfChanged(m_lockedOut, lockedOut))
        Q_EMIT lockedOutChanged();
    // Comes last, so whoever reacts to the end of loading finds the documents, warnings and locked
    // names already in place.
    setLoading(false);
}

bool PdfPagesModel::isSubsequence(const QList<QUrl> &part, const QList<QUrl> &whole)
{
    // Walks the whole list once and moves on in part at each match. For part a, c in a, b, c the
    // count reaches 2 and matches; for c, a it stops at 1, as no a follows c. An empty part fits
    // any list.
    qsizetype at = 0;
    for (const QUrl &url : whole) {
        if (at < part.size() && part.at(at) == url)
            ++at;
    }
    return at == part.size();
}

void PdfPagesModel::keepOnly(const QList<QUrl> &urls)
{
    const QSet<QUrl> kept(urls.cbegin(), urls.cend());
    m_loadedURLs = urls;
    // Every state the history can return to loses the removed files too, so undo never brings back a page
    // whose source (and password) is gone.
    const auto prune = [&kept](QList<PdfEditorDoc> &docs) {
        // Documents of removed files go first; the loop then takes out pages that were dragged
        // from such files into documents that stay.
        docs.removeIf([&](const PdfEditorDoc &doc) { return !kept.contains(doc.sourceURL); });
        for (PdfEditorDoc &doc : docs)
            doc.pages.removeIf([&](const PdfPageRef &page) { return !kept.contains(page.sourceURL); });
    };
    for (QList<PdfEditorDoc> &state : m_undoStack)
        prune(state);
    for (QList<PdfEditorDoc> &state : m_redoStack)
        prune(state);
    // The current state is pruned without passing through mutate, so removing a file from the list
    // is not an undo step.
    QList<PdfEditorDoc> docs = m_docs;
    prune(docs);
    setDocs(std::move(docs));

    // flatOrder reads m_docs, so this has to follow setDocs. Anchor and selection are then cut
    // down to the pages that are left.
    const QList<QUuid> order = flatOrder();
    const QSet<QUuid> present(order.cbegin(), order.cend());
    if (m_selectionAnchor && !present.contains(*m_selectionAnchor))
        m_selectionAnchor.reset();
    setSelection(m_selection & present);

    for (auto it = m_sourceItems.begin(); it != m_sourceItems.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_sourceItems.erase(it);
    for (auto it = m_passwords.begin(); it != m_passwords.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_passwords.erase(it);
    for (auto it = m_sourceFlags.begin(); it != m_sourceFlags.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_sourceFlags.erase(it);

    // Locked-out files have no document, so their names are checked against m_sourceItems, which
    // has to be pruned by now.
    QStringList lockedOut;
    for (const QString &name : m_lockedOut) {
        const bool stillListed = std::any_of(m_sourceItems.cbegin(), m_sourceItems.cend(),
                                             [&](const FileItem &file) { return file.displayName() == name; });
        if (stillListed)
            lockedOut << name;
    }
    if (storeIfChanged(m_lockedOut, lockedOut))
        Q_EMIT lockedOutChanged();
    // Worked out again from the remaining sources: the form warning goes only when the last file
    // with form fields does.
    bool hasFormFields = false;
    bool hasBookmarks = false;
    for (const SourceFlags &flags : std::as_const(m_sourceFlags)) {
        hasFormFields = hasFormFields || flags.hasFormFields;
        hasBookmarks = hasBookmarks || flags.hasBookmarks;
    }
    if (storeIfChanged(m_warnings, PdfComposer::warnings(hasFormFields, hasBookmarks)))
        Q_EMIT warningsChanged();
}

void PdfPagesModel::reset()
{
    // Drops a read in flight before the state it would write to is cleared. Password questions
    // don't run through m_reading; the generation check in askNext deals with those.
    m_reading.invalidate();
    setDocs({});
    setSelection({});
    if (storeIfChanged(m_warnings, QStringList()))
        Q_EMIT warningsChanged();
    if (storeIfChanged(m_lockedOut, QStringList()))
        Q_EMIT lockedOutChanged();
    m_selectionAnchor.reset();
    m_undoStack.clear();
    m_redoStack.clear();
    m_passwords.clear();
    m_sourceItems.clear();
    m_sourceFlags.clear();
    m_thumbnails.reset();
    setLoading(false);
}

// Selection ------------------------------------------------------------------------------------------------

QList<QUuid> PdfPagesModel::flatOrder() const
{
    // Cards in the order shown, document after document. Ranges and drags follow this order, since
    // the selection is an unordered set.
    QList<QUuid> order;
    for (const PdfEditorDoc &doc : m_docs) {
        for (const PdfPageRef &page : doc.pages)
            order << page.id;
    }
    return order;
}

void PdfPagesModel::click(const QUuid &page, Qt::KeyboardModifiers modifiers)
{
    // Tested before Shift, so a click with both keys toggles the card.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        QSet<QUuid> selection = m_selection;
        if (!selection.remove(page))
            selection.insert(page);
        m_selectionAnchor = page;
        setSelection(std::move(selection));
        return;
    }
    // The anchor stays put, so a further Shift click spans a new run from the same card. With the
    // anchor at position 4 and a click at 1, from is 1, to is 4 and mid takes 4 cards, both ends
    // included. If the anchor's page is gone, the click falls through to a plain one.
    if (modifiers.testFlag(Qt::ShiftModifier) && m_selectionAnchor) {
        const QList<QUuid> order = flatOrder();
        const qsizetype anchorAt = order.indexOf(*m_selectionAnchor);
        const qsizetype clickedAt = order.indexOf(page);
        if (anchorAt >= 0 && clickedAt >= 0) {
            const qsizetype from = std::min(anchorAt, clickedAt);
            const qsizetype to = std::max(anchorAt, clickedAt);
            const QList<QUuid> range = order.mid(from, to - from + 1);
            setSelection(QSet<QUuid>(range.cbegin(), range.cend()));
            return;
        }
    }
    m_selectionAnchor = page;
    setSelection({page});
}

void PdfPagesModel::selectAll()
{
    const QList<QUuid> order = flatOrder();
    m_selectionAnchor = order.isEmpty() ? std::nullopt : std::optional<QUuid>(order.first());
    setSelection(QSet<QUuid>(order.cbegin(), order.cend()));
}

void PdfPagesModel::selectIfNeeded(const QUuid &page)
{
    if (!m_selection.contains(page))
        setSelection({page});
}

// Edits ----------------------------------------------------------------------------------------------------

void PdfPagesModel::mutate(const std::function<void(QList<PdfEditorDoc> &)> &change)
{
    // Takes the snapshot before the change, and drops the redo states because they no longer
    // follow from the new one. The change works on a copy, so m_docs stays as it was until setDocs
    // compares and stores. Callers return early when there is nothing to do, as each call adds an
    // undo step.
    m_undoStack.append(m_docs);
    m_redoStack.clear();
    QList<PdfEditorDoc> docs = m_docs;
    change(docs);
    setDocs(std::move(docs));
}

void PdfPagesModel::rotate(int degrees)
{
    if (totalPages() == 0)
        return;
    const bool all = m_selection.isEmpty();
    mutate([&](QList<PdfEditorDoc> &docs) {
        for (PdfEditorDoc &doc : docs) {
            for (PdfPageRef &page : doc.pages) {
                if (all || m_selection.contains(page.id))
                    page.rotate(degrees);
            }
        }
    });
}

void PdfPagesModel::deleteSelected()
{
    if (m_selection.isEmpty())
        return;
    mutate([&](QList<PdfEditorDoc> &docs) {
        for (PdfEditorDoc &doc : docs)
            doc.pages.removeIf([&](const PdfPageRef &page) { return m_selection.contains(page.id); });
    });
    // Cleared only after mutate, whose change reads m_selection to know which pages to remove.
    m_selectionAnchor.reset();
    setSelection({});
}

void PdfPagesModel::drop(const QUuid &dragged, const std::optional<QUuid> &before, const QUuid &doc)
{
    const QList<QUuid> order = flatOrder();
    QList<QUuid> moving;
    // Moving cards are gathered in display order, not in the order they were clicked, and keep
    // that order where they land.
    if (m_selection.contains(dragged))
        std::copy_if(order.cbegin(), order.cend(), std::back_inserter(moving),
                     [&](const QUuid &id) { return m_selection.contains(id); });
    else
        moving = {dragged};
    // Looked up before mutate, so a drop on an unknown document leaves no undo step behind.
    const auto target = std::find_if(m_docs.cbegin(), m_docs.cend(), [&](const PdfEditorDoc &d) { return d.id == doc; });
    if (target == m_docs.cend())
        return;
    const QSet<QUuid> movingSet(moving.cbegin(), moving.cend());
    // A page dropped onto itself or onto another page it moves with stays where it is.
    if (before && movingSet.contains(*before))
        return;
    // The cards are copied with their present rotation before the change removes them from their
    // documents.
    QList<PdfPageRef> cards;
    for (const PdfEditorDoc &d : m_docs) {
        for (const PdfPageRef &page : d.pages) {
            if (movingSet.contains(page.id))
                cards << page;
        }
    }
    if (cards.isEmpty())
        return;
    mutate([&](QList<PdfEditorDoc> &docs) {
        for (PdfEditorDoc &d : docs)
            d.pages.removeIf([&](const PdfPageRef &page) { return movingSet.contains(page.id); });
        for (PdfEditorDoc &d : docs) {
            if (d.id != doc)
                continue;
            // The position is found after the moving cards are out, so it needs no correction.
            // Moving A and C before D in A, B, C, D leaves B, D, finds D at 1 and gives B, A, C,
            // D. If the target card isn't in this document, the cards go to its end.
            qsizetype at = d.pages.size();
            if (before) {
                const auto found = std::find_if(d.pages.cbegin(), d.pages.cend(),
                                                [&](const PdfPageRef &page) { return page.id == *before; });
                if (found != d.pages.cend())
                    at = found - d.pages.cbegin();
            }
            for (qsizetype i = 0; i < cards.size(); ++i)
                d.pages.insert(at + i, cards.at(i));
        }
    });
}

void PdfPagesModel::restore(QList<QList<PdfEditorDoc>> &from, QList<QList<PdfEditorDoc>> &to)
{
    if (from.isEmpty())
        return;
    // The current state goes onto the other stack before it is replaced, which is how one function
    // serves both undo and redo.
    to.append(m_docs);
    setDocs(from.takeLast());
    const QList<QUuid> order = flatOrder();
    const QSet<QUuid> present(order.cbegin(), order.cend());
    // Pages that the restored state lacks leave the selection. Pages that come back are not
    // selected again, so undoing a deletion shows them unselected.
    setSelection(m_selection & present);
}

void PdfPagesModel::undo()
{
    restore(m_undoStack, m_redoStack);
}

void PdfPagesModel::redo()
{
    restore(m_redoStack, m_undoStack);
}

// Thumbnails and output ------------------------------------------------------------------------------------

std::optional<QImage> PdfPagesModel::thumbnail(const PdfPageRef &page, double width)
{
    // Looked up by the page's place in its source file, not in the document, so a card dragged
    // elsewhere still asks for the same image.
    return m_thumbnails.thumbnail(page.sourceURL, page.sourceIndex, width);
}

QList<std::shared_ptr<const PdfPagesJob>> PdfPagesModel::outputJobs() const
{
    QList<std::shared_ptr<const PdfPagesJob>> jobs;
    for (const PdfComposition &composition : compositions()) {
        const FileItem source = m_sourceItems.value(
            composition.representative, FileItem(QUuid::createUuid(), composition.representative, FileKind::pdf, 0));
        // A job carries the passwords of the sources it takes pages from, and no other.
        QHash<QUrl, QString> passwords;
        // Pages from several files can meet in one composition, so the passwords are collected
        // page by page; sources that needed none add nothing.
        for (const PdfPageSpec &page : composition.pages) {
            if (const auto found = m_passwords.constFind(page.sourceURL); found != m_passwords.cend())
                passwords.insert(page.sourceURL, *found);
        }
        jobs << std::make_shared<const PdfPagesJob>(source, composition, std::move(passwords));
    }
    return jobs;
}

void PdfPagesModel::start()
{
    if (runner()->isRunning())
        return;
    const QList<std::shared_ptr<const PdfPagesJob>> built = outputJobs();
    if (built.isEmpty())
        return;
    runner()->start(QList<JobPtr>(built.cbegin(), built.cend()));
}

// Stores ---------------------------------------------------------------------------------------------------

void PdfPagesModel::setDocs(QList<PdfEditorDoc> docs)
{
    // The one place that writes m_docs. The signal follows the store, so slots read the new state,
    // and an unchanged list emits nothing.
    if (storeIfChanged(m_docs, std::move(docs)))
        Q_EMIT docsChanged();
}

void PdfPagesModel::setSelection(QSet<QUuid> selection)
{
    if (storeIfChanged(m_selection, std::move(selection)))
        Q_EMIT selectionChanged();
}

void PdfPagesModel::setLoading(bool loading)
{
    if (storeIfChanged(m_isLoading, loading))
        Q_EMIT isLoadingChanged();
}
