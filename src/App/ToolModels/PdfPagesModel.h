#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/Previews/PdfThumbnailRenderer.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/Pages/PdfComposition.h"
#include "Tools/PDF/Pages/PdfEditorDoc.h"
#include "Tools/PDF/Pages/PdfPagesOptions.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class PdfPagesJob;
class PdfUnlockPrompt;

/// The page editor: the selected PDFs as documents of page cards that the user selects, rotates, deletes and
/// drags between documents, with undo and redo, their thumbnails, and the batch that writes the output
/// documents. GUI thread; PDFs are read on the look-up pool and thumbnails rendered on one worker of their
/// own. The passwords of locked sources stay in memory while their files are loaded, and each job gets only
/// those of the sources it takes pages from; none is logged or saved.
class PdfPagesModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(QList<PdfEditorDoc> docs READ docs NOTIFY docsChanged)
    Q_PROPERTY(QSet<QUuid> selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(PdfPagesOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged)
    Q_PROPERTY(QStringList lockedOut READ lockedOut NOTIFY lockedOutChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    explicit PdfPagesModel(QObject *parent = nullptr);
    PdfPagesModel(const OutputPolicy &outputs, QObject *parent);

    const QList<PdfEditorDoc> &docs() const { return m_docs; }
    const QSet<QUuid> &selection() const { return m_selection; }
    const PdfPagesOptions &options() const { return m_options; }
    void setOptions(const PdfPagesOptions &options);
    /// What the output cannot keep (form fields, bookmarks).
    const QStringList &warnings() const { return m_warnings; }
    /// The names, with extension, of the PDFs that could not be opened or unlocked.
    const QStringList &lockedOut() const { return m_lockedOut; }
    /// True while a `sync` reads its PDFs and asks for passwords.
    bool isLoading() const { return m_isLoading; }

    int totalPages() const;
    bool hasMultipleDocs() const { return m_docs.size() > 1; }
    /// The output documents of the current pages, selection and options. Reads no file.
    QList<PdfComposition> compositions() const;

    /// Not owned; without one a locked file is listed in `lockedOut`.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// Loads the PDFs among `files` unless they are the ones (same order) loaded or loading now. When the
    /// list only lost PDFs, the other documents keep their pages, edits, selection and history (pages taken
    /// from a removed file go with it); any other new set drops every edit, the history, the thumbnails and
    /// the passwords first. Unlocked files are read on the
    /// look-up pool, then the locked ones are prompted for in file order.
    void sync(const QList<FileItem> &files);

    /// Ctrl toggles the card and makes it the anchor; Shift selects the run from the anchor; a plain click
    /// selects the card alone and makes it the anchor.
    void click(const QUuid &page, Qt::KeyboardModifiers modifiers);
    void selectAll();
    /// Before a page's menu acts: an unselected `page` becomes the whole selection (the anchor stays where it
    /// is); a selected one leaves the selection as it is, so the menu acts on all of it.
    void selectIfNeeded(const QUuid &page);
    /// Turns the selected cards, or every card when none is selected, by `degrees`. One undo step.
    void rotate(int degrees);
    /// Removes the selected cards; documents left empty stay. One undo step.
    void deleteSelected();
    /// Moves the dragged card (with the rest of the selection when it is selected) into document `doc`,
    /// before card `before`, or at its end when there is none. Nothing changes when `before` is one of the
    /// cards that move (a card dropped onto itself or onto the selection it is dragged with). One undo step.
    void drop(const QUuid &dragged, const std::optional<QUuid> &before, const QUuid &doc);
    void undo();
    void redo();

    /// The thumbnail of `page`, `width` points wide at two pixels per point, without the card's rotation;
    /// nothing until rendered (`thumbnailReady` then says so) or when the page cannot be.
    std::optional<QImage> thumbnail(const PdfPageRef &page, double width);

    /// The jobs `start` hands to the runner: one per output document, in order, each with the passwords of
    /// the sources it takes pages from.
    QList<std::shared_ptr<const PdfPagesJob>> outputJobs() const;
    /// Runs `outputJobs`; nothing when there are none.
    void start();

Q_SIGNALS:
    void docsChanged();
    void selectionChanged();
    void warningsChanged();
    void lockedOutChanged();
    void isLoadingChanged();
    void thumbnailReady(const QString &key);

private:
    struct Facts;
    struct Loading;
    /// What a loaded source brings that the output cannot keep.
    struct SourceFlags {
        bool hasFormFields = false;
        bool hasBookmarks = false;
    };

    /// True when `part` is `whole` with some entries taken out, order kept.
    static bool isSubsequence(const QList<QUrl> &part, const QList<QUrl> &whole);
    /// Drops the documents and pages of the sources not in `urls`, keeping everything else.
    void keepOnly(const QList<QUrl> &urls);

    static Facts readFacts(const QUrl &url, const std::optional<QString> &password);
    void reset();
    void askNext(const std::shared_ptr<Loading> &loading);
    void readUnlocked(const std::shared_ptr<Loading> &loading);
    void finishLoading(const std::shared_ptr<Loading> &loading);
    QList<QUuid> flatOrder() const;
    void mutate(const std::function<void(QList<PdfEditorDoc> &)> &change);
    void restore(QList<QList<PdfEditorDoc>> &from, QList<QList<PdfEditorDoc>> &to);
    void setDocs(QList<PdfEditorDoc> docs);
    void setSelection(QSet<QUuid> selection);
    void setLoading(bool loading);

    QList<PdfEditorDoc> m_docs;
    QSet<QUuid> m_selection;
    PdfPagesOptions m_options;
    QStringList m_warnings;
    QStringList m_lockedOut;
    bool m_isLoading = false;

    QList<QUrl> m_loadedURLs;
    quint64 m_loadGeneration = 0;
    QHash<QUrl, QString> m_passwords;
    QHash<QUrl, FileItem> m_sourceItems;
    QHash<QUrl, SourceFlags> m_sourceFlags;
    QList<QList<PdfEditorDoc>> m_undoStack;
    QList<QList<PdfEditorDoc>> m_redoStack;
    std::optional<QUuid> m_selectionAnchor;

    BackgroundWork m_reading{BackgroundWork::Lane::light};
    PdfThumbnailRenderer m_thumbnails;
    PdfUnlockPrompt *m_prompt = nullptr;
};
