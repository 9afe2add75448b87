#pragma once

#include "UI/AI/LanguageToolStage.h"

class ReceiptsModel;

/// The receipts tool's main area: the receipts beside an output that follows the reading: the spinner with
/// the receipt being read, the failure with "Try again", the idle notice, or the review: "<n> receipts",
/// "<n> need a look" while rows miss a vendor, date or total, the editable table, and the sentence of a
/// failed save (the rows and their edits stay). GUI thread.
class ReceiptsStage final : public LanguageToolStage {
    Q_OBJECT

public:
    ReceiptsStage(const ToolStageInputs &inputs, AppServices &services, ReceiptsModel &receipts,
                  QWidget *parent = nullptr);

protected:
    QWidget *buildResult(QWidget *parent) override;

private:
    ReceiptsModel &m_receipts;
};
