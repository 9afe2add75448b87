#pragma once

#include "App/ToolModels/PdfLockCheck.h"
#include "App/ToolModels/WatermarkEditorModel.h"
#include "Model/FileItem.h"

#include <QList>

class PdfUnlockPrompt;

/// The PDF watermark tool's model: dark grey, faint, centred text by default ("CONFIDENTIAL"), one job per
/// PDF. A start first checks on a worker which PDFs are locked, then asks for their passwords one at a
/// time in list order, then starts the batch; a file the user does not unlock is left out, and with no job
/// left no batch starts. Passwords travel only into the jobs. GUI thread.
class PdfWatermarkModel final : public WatermarkEditorModel {
    Q_OBJECT
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)

public:
    explicit PdfWatermarkModel(QObject *parent = nullptr);
    PdfWatermarkModel(const OutputPolicy &outputs, QObject *parent);
    ~PdfWatermarkModel() override;

    /// The prompt that asks for passwords; not owned, and it must outlive its questions. Without one, a
    /// locked file is left out.
    void setUnlockPrompt(PdfUnlockPrompt *prompt);

    /// True from a start until its batch starts (or turns out empty); another start meanwhile is ignored.
    bool isPreparing() const { return m_lockCheck.isPreparing(); }

    /// Starts one job per PDF of `files` with a copy of the current `spec`; other kinds are skipped.
    void start(const QList<FileItem> &files);

    /// The look a new or reset model has: the plain defaults with dark grey text at the centre, 0.07 of the
    /// page's height, 30 % opaque.
    static WatermarkSpec defaultLook();

Q_SIGNALS:
    void isPreparingChanged();

private:
    PdfLockCheck m_lockCheck;
    PdfUnlockPrompt *m_unlockPrompt = nullptr;
};
