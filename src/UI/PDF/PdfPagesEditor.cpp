/*
 * Builds a column of two notes and a list of document sections, and keeps it in step with the
 * pages model. The constructor lays the column out once; after that the model's signals drive two
 * refreshes, one rewriting the notes and one matching the sections to the documents by id. Both
 * also run at the end of construction, so the editor shows the model's present state without
 * waiting for a signal.
 */
#include "UI/PDF/PdfPagesEditor.h"

#include "UI/PDF/PdfDocSection.h"
#include "UI/PDF/PdfNote.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Stage/StageEditor.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QVBoxLayout>


PdfPagesEditor::PdfPagesEditor(AppModel &app, PdfPagesModel &pages, QWidget *parent)
    : QWidget(parent), m_app(app), m_pages(pages)
{
    setObjectName(QStringLiteral("pdfPagesEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory fills in `m_content`, both notes and `m_sections`. The refreshes below use them
    // without a null check, so it has to have run before the constructor reaches those calls.
    layout->addWidget(new StageEditor([this](QWidget *frame) -> QWidget * {
        m_content = new QWidget(frame);
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(2, 0, 2, 0);
        column->setSpacing(8);
        m_lockedOut = new PdfNote(QStringLiteral("lock"), Palette::warning, QStringLiteral("pdfPagesEditor.lockedOut"), m_content);
        column->addWidget(m_lockedOut);
        m_warnings = new PdfNote(QStringLiteral("info.circle"), Palette::secondaryLabel, QStringLiteral("pdfPagesEditor.warnings"),
                                 m_content);
        column->addWidget(m_warnings);
        m_sections = new QVBoxLayout;
        m_sections->setSpacing(24);
        column->addLayout(m_sections);
        column->addStretch(1);
        return m_content;
    }, QWIDGETSIZE_MAX, this));

    connect(&pages, &PdfPagesModel::docsChanged, this, &PdfPagesEditor::refreshDocs);
    connect(&pages, &PdfPagesModel::lockedOutChanged, this, &PdfPagesEditor::refreshNotes);
    connect(&pages, &PdfPagesModel::warningsChanged, this, &PdfPagesEditor::refreshNotes);
    refreshNotes();
    refreshDocs();
}

void PdfPagesEditor::refreshNotes()
{
    const QStringList &lockedOut = m_pages.lockedOut();
    m_lockedOut->setText(lockedOut.isEmpty() ? QString() : PdfTexts::lockedOutText(lockedOut));
    m_lockedOut->setVisible(!lockedOut.isEmpty());
    const QStringList &warnings = m_pages.warnings();
    m_warnings->setText(warnings.join(u' '));
    m_warnings->setVisible(!warnings.isEmpty());
}

void PdfPagesEditor::refreshDocs()
{
    const QList<PdfEditorDoc> &docs = m_pages.docs();
    QHash<QUuid, PdfDocSection *> kept;
    QList<PdfDocSection *> order;
    for (qsizetype index = 0; index < docs.size(); ++index) {
        const PdfEditorDoc &doc = docs.at(index);
        // Taking a section out leaves only the unclaimed ones in `m_byDoc`. Going from documents
        // A, B to B, C takes B, makes C and leaves A for the loop below to drop.
        PdfDocSection *section = m_byDoc.take(doc.id);
        if (!section) {
            AppModel &app = m_app;
            // The callback outlives this loop, so it holds a copy of the URL rather than the
            // reference `doc`.
            const QUrl source = doc.sourceURL;
            section = new PdfDocSection(m_pages, [&app, source] {
                // The first listed file of the document's PDF leaves the list; the editor follows the list.
                for (const FileItem &file : app.files()) {
                    if (file.url == source) {
                        // Nothing of the loop is touched after this call, as the removal may
                        // change the list being walked.
                        app.removeFile(file.id);
                        return;
                    }
                }
            }, m_content);
        }
        section->setDoc(doc, index);
        kept.insert(doc.id, section);
        order << section;
    }
    for (PdfDocSection *gone : std::as_const(m_byDoc)) {
        // Deletion waits for the event loop, so hiding is what takes the section off the screen at
        // once.
        gone->hide();
        gone->deleteLater();
    }
    m_byDoc = std::move(kept);
    if (order != m_order) {
        // `m_order` may still name dropped sections; their deletion is deferred, so taking them
        // out of the layout here is valid.
        for (PdfDocSection *section : std::as_const(m_order))
            m_sections->removeWidget(section);
        for (PdfDocSection *section : std::as_const(order))
            m_sections->addWidget(section);
        m_order = std::move(order);
    }
}
