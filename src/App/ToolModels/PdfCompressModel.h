#pragma once

#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/PdfModelSupport.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/Compress/PdfCompressOptions.h"

#include <QList>
#include <QObject>

#include <functional>

class PdfUnlockPrompt;

/// The state of Compress PDF: its level, the form-field count of the selected PDFs, the size prediction and
/// the batches of `PdfCompressJob`. GUI thread; PDFs are read on the look-up pool, never here.
class PdfCompressModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(PdfCompressOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(int filesWithForms READ filesWithForms NOTIFY filesWithFormsChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    /// The predicted sizes of a selection: `after` is the sum of the per-file predictions; `hasGain` when it
    /// is below 97 % of `before`.
    struct Estimate {
        qint64 before = 0;
        qint64 after = 0;
        bool hasGain = false;

        bool operator==(const Estimate &) const = default;
    };

    explicit PdfCompressModel(QObject *parent = nullptr);
    PdfCompressModel(const OutputPolicy &outputs, QObject *parent);

    const PdfCompressOptions &options() const { return m_options; }
    void setOptions(const PdfCompressOptions &options);
    /// How many of the last analysed PDFs have fillable form fields (locked ones count as without).
    int filesWithForms() const { return m_filesWithForms; }
    /// True while a `start` checks its files for locks and asks for passwords.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Not owned; without one a locked file is left out of the batch.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// Counts the PDFs among `files` that have form fields, on the look-up pool, unless they are the ones
    /// (same order) analysed last. `finished` runs on the GUI thread once the count of the newest analysis
    /// is stored (at once when there is nothing new to analyse and none is in flight).
    void analyze(const QList<FileItem> &files, std::function<void()> finished = {});

    /// The prediction for `files` at the current level; reads no file.
    Estimate estimate(const QList<FileItem> &files) const;
    /// The predicted output size of one file; reads no file.
    qint64 perFileEstimate(const FileItem &file) const;

    /// Checks `files` for locks, then starts one job per file that may go on; no batch when none may.
    /// Ignored while a batch runs or an earlier start is still preparing.
    void start(const QList<FileItem> &files);

Q_SIGNALS:
    void filesWithFormsChanged();
    void isPreparingChanged();

private:
    PdfCompressOptions m_options;
    int m_filesWithForms = 0;
    PdfModelSupport::Analysis<int> m_analysis;
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_prompt = nullptr;
};
