#pragma once

class OptionRadioList;
class QWidget;

/// The PDF options panels' radio lists: one row per case (title over subtitle, the check at the end), read
/// by their titles. The owner hands the selection in and writes its model on `selectionChanged`. GUI thread.

/// The compress levels, high to low; rows "pdfLevelPicker.<level>".
namespace PdfLevelPicker {
OptionRadioList *make(QWidget *parent);
}

/// The page editor's output modes in their order; rows "pdfOutputPicker.<mode>". The owner offers or
/// withholds each row (`setRowEnabled`) as the documents and the selection change.
namespace PdfOutputPicker {
OptionRadioList *make(QWidget *parent);
}
