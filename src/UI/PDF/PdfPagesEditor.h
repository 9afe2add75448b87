#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class AppModel;
class PdfDocSection;
class PdfNote;
class PdfPagesModel;
class QVBoxLayout;

/// The page editor's editing grid: on a scrolling glass panel, the note of the PDFs left out, the note of
/// what the output cannot keep, then one section per document in order. Sections are kept by document, so
/// an edit changes only what it touched. GUI thread; the models outlive it.
class PdfPagesEditor final : public QWidget {
    Q_OBJECT

public:
    PdfPagesEditor(AppModel &app, PdfPagesModel &pages, QWidget *parent = nullptr);

    /// The sections in the documents' order.
    QList<PdfDocSection *> sections() const { return m_order; }

private:
    void refreshDocs();
    void refreshNotes();

    AppModel &m_app;
    PdfPagesModel &m_pages;
    PdfNote *m_lockedOut = nullptr;
    PdfNote *m_warnings = nullptr;
    QVBoxLayout *m_sections = nullptr;
    QWidget *m_content = nullptr;
    QHash<QUuid, PdfDocSection *> m_byDoc;
    QList<PdfDocSection *> m_order;
};
