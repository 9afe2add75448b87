#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/PageNumbers/PageNumberOptions.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PdfUnlockPrompt;

/// The state of Add Page Numbers: its settings, the warning about what stamping flattens, and the batches of
/// `PageNumbersJob`. GUI thread; PDFs are read on the look-up pool, never here.
class PageNumbersModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(PageNumberOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    /// What numbering the selected PDFs would flatten: how many of them carry annotations, and whether any
    /// of those has fillable fields.
    struct FlattenWarning {
        int fileCount = 0;
        bool hasFields = false;

        /// "This PDF has" / "These PDFs have", then " fillable fields." or " annotations.", then " Adding page
        /// numbers will flatten them."
        QString message() const;

        bool operator==(const FlattenWarning &) const = default;
    };
    using WarningAnswer = std::function<void(std::optional<FlattenWarning>)>;

    explicit PageNumbersModel(QObject *parent = nullptr);
    PageNumbersModel(const OutputPolicy &outputs, QObject *parent);

    const PageNumberOptions &options() const { return m_options; }
    void setOptions(const PageNumberOptions &options);
    /// True while a `start` checks its files for locks and asks for passwords.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Not owned; without one a locked file is left out of the batch.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// Reads the PDFs among `files` on the look-up pool and answers on the GUI thread: nothing when none of
    /// them (unreadable, locked and empty ones passed over) carries an annotation. Only the newest request
    /// is answered.
    void flattenWarning(const QList<FileItem> &files, WarningAnswer answer);

    /// The warning for the PDFs at `urls`. Any worker thread; throws Cancelled when `cancel` fires.
    static std::optional<FlattenWarning> readFlattenWarning(const QList<QUrl> &urls, const CancelToken &cancel);

    /// Checks the PDFs among `files` for locks, then starts one job per PDF that may go on; no batch when
    /// none may. Ignored while a batch runs or an earlier start is still preparing.
    void start(const QList<FileItem> &files);

Q_SIGNALS:
    void isPreparingChanged();

private:
    PageNumberOptions m_options;
    BackgroundWork m_warningWork{BackgroundWork::Lane::light};
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_prompt = nullptr;
};
