#pragma once

#include "Tools/PDF/Pages/PdfEditorDoc.h"

#include <QWidget>

#include <functional>

class PdfPageGrid;
class PdfPagesModel;

namespace pv {
class Label;
}

/// One document of the page editor: its colour marker, "<name>.pdf", "· <n> pages" and a remove button over
/// its page grid, or "No pages left in this document." once every page is gone. GUI thread; the model
/// outlives it.
class PdfDocSection final : public QWidget {
    Q_OBJECT

public:
    /// `remove` takes the document's file off the list.
    PdfDocSection(PdfPagesModel &model, std::function<void()> remove, QWidget *parent = nullptr);

    /// Shows `doc`, the document at `index` of the editor.
    void setDoc(const PdfEditorDoc &doc, qsizetype index);
    PdfPageGrid *grid() const { return m_grid; }

private:
    class Marker;

    Marker *m_marker;
    pv::Label *m_name;
    pv::Label *m_count;
    PdfPageGrid *m_grid;
    pv::Label *m_empty;
};
