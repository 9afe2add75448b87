#pragma once

#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/PDF/Password/PdfPasswordOptions.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class PdfUnlockPrompt;

/// The state of the password tool: add or remove, and the batches of `PdfPasswordJob`. GUI thread. The
/// passwords go into the jobs only: the model keeps none, logs none.
class PdfPasswordModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(PdfPasswordOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    explicit PdfPasswordModel(QObject *parent = nullptr);
    PdfPasswordModel(const OutputPolicy &outputs, QObject *parent);

    const PdfPasswordOptions &options() const { return m_options; }
    void setOptions(const PdfPasswordOptions &options);
    /// True while a `start` checks its files for locks and asks for passwords.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Not owned; without one a locked file is left out of the batch.
    void setUnlockPrompt(PdfUnlockPrompt *prompt) { m_prompt = prompt; }

    /// Checks the PDFs among `files` for locks (asking for the current password of locked ones), then starts
    /// one job per PDF that may go on with `newPassword` (add mode; nothing in remove mode); no batch when
    /// none may. Ignored while a batch runs or an earlier start is still preparing.
    void start(const QList<FileItem> &files, const std::optional<QString> &newPassword);

Q_SIGNALS:
    void isPreparingChanged();

private:
    PdfPasswordOptions m_options;
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_prompt = nullptr;
};
