/*
 * Shows the working files as the pages of one PDF, in a card of rows that ends with a row for
 * adding more. refresh() takes its data from AppModel::files(): it sets the count, empties the
 * card and builds the rows again. It runs once from the constructor and then through an UpdateGate
 * when the app model signals a change. The row callbacks leave the layout alone and act on the
 * AppModel, whose signals bring the new rows.
 */
#include "UI/PDF/ImagesPdfPageList.h"

#include "UI/Components/AddMoreRow.h"
#include "UI/Components/FileRow.h"

#include "App/AppModel.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "DesignSystem/Shape.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The list's card: the inset glass on a radius-18 outline.
class InsetCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 18));
    }
};

} // namespace

ImagesPdfPageList::ImagesPdfPageList(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent)
    : QWidget(parent), m_app(app), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("imagesPdfPageList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->addWidget(pv::formText(QStringLiteral("One page each, top to bottom"), pv::TypeToken::label,
                                   QStringLiteral("imagesPdfPageList.title"), this));
    header->addStretch(1);
    m_count = pv::formText({}, pv::TypeToken::caption, QStringLiteral("imagesPdfPageList.count"), this);
    header->addWidget(m_count);
    column->addLayout(header);
    m_card = new InsetCard(this);
    m_rows = new QVBoxLayout(m_card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(m_card);
    // Takes up the spare height, so the card stays as tall as its rows and sits right under the
    // header.
    column->addStretch(1);

    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    connect(&app, &AppModel::fileUpdated, gate, &pv::UpdateGate::request);
    refresh();
}

void ImagesPdfPageList::refresh()
{
    const QList<FileItem> &files = m_app.files();
    pv::setFormText(m_count, QStringLiteral("%1 images become one PDF").arg(files.size()));
    // A short list (the images of one PDF): rebuilt whole when it changes.
    pv::emptyLayout(*m_rows);
    for (const FileItem &file : files) {
        // Separators go between rows, so the first row gets none; this test needs the layout to
        // start out empty. Three files give row, line, row, line, row, and the line and add row
        // below bring the layout to seven items.
        if (m_rows->count() > 0)
            m_rows->addWidget(new pv::RowSeparator(m_card, 0));
        AppModel &app = m_app;
        // The row's callback outlives this loop while file refers into the model's list, so the id
        // is copied.
        const QUuid id = file.id;
        auto *row = new FileRow(m_thumbnails, FileRowSpec{file, std::nullopt, std::nullopt, std::nullopt,
                                                          [&app, id] { app.removeFile(id); }},
                                m_card);
        m_rows->addWidget(row);
    }
    // Runs for an empty list too, which then shows this line and the add row alone.
    m_rows->addWidget(new pv::RowSeparator(m_card, 0));
    auto *more = new AddMoreRow([this] { m_app.presentOpenPanel(); }, m_card);
    more->setObjectName(QStringLiteral("imagesPdfPageList.addMore"));
    m_rows->addWidget(more);
}
