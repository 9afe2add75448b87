#pragma once

#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/PdfModelSupport.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/OCR/PdfOCROptions.h"

#include <QList>
#include <QObject>

#include <functional>

class PdfUnlockPrompt;

/// The state of Make Searchable: its language, the page and form counts of the selected PDFs and the batches
/// of `PdfOCRJob`. GUI thread; PDFs are read on the look-up pool, never here.
class PdfOCRModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(PdfOCROptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY totalPagesChanged)
    Q_PROPERTY(int pagesWithText READ pagesWithText NOTIFY pagesWithTextChanged)
    Q_PROPERTY(int filesWithForms READ filesWithForms NOTIFY filesWithFormsChanged)
    Q_PROPERTY(int pagesToOCR READ pagesToOCR NOTIFY pagesToOCRChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    /// What one analysis counts over the selected PDFs.
    struct Counts {
        int totalPages = 0;
        int pagesWithText = 0;
        int filesWithForms = 0;
    };

    explicit PdfOCRModel(QObject *parent = nullptr);
    PdfOCRModel(const OutputPolicy &outputs, QObject *parent);

    const PdfOCROptions &options() const { return m_options; }
    void setOptions(const PdfOCROptions &options);
    int totalPages() const { return m_counts.totalPages; }
    /// Pages that already hold text other than white space.
    int pagesWithText() const { return m_counts.pagesWithText; }
    int filesWithForms() const { return m_counts.filesWithForms; }
    /// The pages left to read: `totalPages` minus `pagesWithText`, never below 0.
    int pagesToOCR() const;
    /// True while a `start` checks its files for locks and asks for passwords.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Not owned; without one a locked file is left out of the batch.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// Counts the pages, text pages and form files of the PDFs among `files` on the look-up pool, unless
    /// they are the ones (same order) analysed last. A locked PDF adds the pages it shows while locked
    /// (none), an unreadable one nothing. `finished` runs on the GUI thread once the newest counts are
    /// stored (at once when there is nothing new and none is in flight).
    void analyze(const QList<FileItem> &files, std::function<void()> finished = {});

    /// Reads the counts of `urls`. Any worker thread; throws Cancelled when `cancel` fires.
    static Counts count(const QList<QUrl> &urls, const CancelToken &cancel);

    /// Checks `files` for locks, then starts one job per file that may go on; no batch when none may.
    /// Ignored while a batch runs or an earlier start is still preparing.
    void start(const QList<FileItem> &files);

Q_SIGNALS:
    void totalPagesChanged();
    void pagesWithTextChanged();
    void filesWithFormsChanged();
    void pagesToOCRChanged();
    void isPreparingChanged();

private:
    void store(const Counts &counts);

    PdfOCROptions m_options;
    Counts m_counts;
    PdfModelSupport::Analysis<Counts> m_analysis;
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_prompt = nullptr;
};
