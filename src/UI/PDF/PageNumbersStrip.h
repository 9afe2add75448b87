#pragma once

#include "UI/Video/ToolJobStrip.h"

#include <QMessageBox>
#include <QPointer>

class PageNumbersModel;

/// The page numbers tool's strip: where the numbers go (Bottom, Corner, Top, and "Custom" for a position
/// chosen in the options panel), the numbers the batch writes, the options panel, and "Add numbers" with
/// the PDF count from two PDFs on. Before a batch it asks whether to go on when numbering would flatten
/// form fields or annotations; "Cancel" starts nothing. GUI thread.
class PageNumbersStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    PageNumbersStrip(StripContext &context, AppModel &app, PageNumbersModel &pageNumbers, QWidget *parent = nullptr);

    /// The flatten confirmation while it is open, or null.
    QMessageBox *flattenConfirmation() const { return m_confirmation; }

private:
    /// The main button: checks the listed PDFs for what numbering would flatten, then starts or asks.
    void run();
    void confirm(const QString &message);

    AppModel &m_app;
    PageNumbersModel &m_pageNumbers;
    QPointer<QMessageBox> m_confirmation;
};
