/*
 * Shows one document of the page editor as a header row above its page grid. The constructor lays
 * out the widgets without any document data and takes over the remove callback; setDoc then
 * supplies colour, title, count and pages, and can be called again whenever the document changes.
 * A document without pages shows a line of text in place of the grid.
 */
#include "UI/PDF/PdfDocSection.h"

#include "UI/Components/RemoveButton.h"
#include "UI/PDF/PdfPageGrid.h"
#include "UI/PDF/PdfTexts.h"

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

/// The document's colour: a 10-point rounded square.
class PdfDocSection::Marker final : public QWidget {
public:
    explicit Marker(QWidget *parent) : QWidget(parent) { setFixedSize(10, 10); }
    void setColor(const QColor &color)
    {
        // Storing the colour does not repaint by itself; update schedules the paint that uses it.
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(QRectF(rect()), 3), m_color);
    }

private:
    QColor m_color;
};

PdfDocSection::PdfDocSection(PdfPagesModel &model, std::function<void()> remove, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pdfDocSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    m_marker = new Marker(this);
    header->addWidget(m_marker);
    m_name = pv::formText({}, pv::TypeToken::bodyStrong, QStringLiteral("pdfDocSection.name"), this);
    // Eliding in the middle keeps the start and the end of a long name readable.
    m_name->setElide(Qt::ElideMiddle);
    header->addWidget(m_name, 0);
    m_count = pv::formText({}, pv::TypeToken::body, QStringLiteral("pdfDocSection.count"), this);
    m_count->setFontOverride(13, QFont::Medium);
    m_count->setColor(Palette::fg2);
    header->addWidget(m_count);
    header->addStretch(1);
    auto *removeButton = new RemoveButton(std::move(remove), this);
    removeButton->setObjectName(QStringLiteral("pdfDocSection.remove"));
    header->addWidget(removeButton);
    column->addLayout(header);
    m_grid = new PdfPageGrid(model, this);
    column->addWidget(m_grid);
    m_empty = pv::formText(QStringLiteral("No pages left in this document."), pv::TypeToken::caption,
                           QStringLiteral("pdfDocSection.empty"), this);
    column->addWidget(m_empty);
}

// Must run before the section shows anything useful, as name and count start out empty. The index
// only picks the marker's colour, so a document that moves in the list needs another call with its
// new index.
void PdfDocSection::setDoc(const PdfEditorDoc &doc, qsizetype index)
{
    m_marker->setColor(PdfTexts::docColor(index));
    const QString title = PdfTexts::docTitle(doc);
    pv::setFormText(m_name, title);
    pv::setFormText(m_count, PdfTexts::docCount(doc));
    // The button is not kept as a member, so it is found by the object name given in the
    // constructor; both strings must stay the same, or its label and tooltip are no longer set.
    if (auto *remove = findChild<RemoveButton *>(QStringLiteral("pdfDocSection.remove"))) {
        remove->setAccessibleName(QStringLiteral("Remove ") + title);
        pv::setPlainToolTip(remove, QStringLiteral("Remove ") + title);
    }
    m_grid->setDoc(doc);
    // Both lines test the same condition in opposite ways, so exactly one of the grid and the
    // empty text is set visible.
    m_grid->setVisible(!doc.pages.isEmpty());
    m_empty->setVisible(doc.pages.isEmpty());
}
