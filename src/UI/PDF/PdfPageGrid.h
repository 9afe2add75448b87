#pragma once

#include "Platform/Core/WorkQueue.h"
#include "Tools/PDF/Pages/PdfEditorDoc.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QTimer>
#include <QUuid>
#include <QWidget>

class PdfPageCell;
class PdfPagesModel;

namespace pv {
class FlowGridLayout;
}

/// One document's pages as a grid of `PdfPageCell`s in 104-point columns, 16 apart, rows 32 apart. `setDoc`
/// keeps the cells of pages still there (their thumbnails with them), makes cells for new pages, drops the
/// rest and lays them out in the document's order. It paints the cells' shadows under them, one blurred
/// image per frame size.
///
/// It also brings the cells their cards. A cell that paints without one says so; once the frame is done the
/// grid asks the model for the thumbnails of those cells and of the cells just before and after them (the
/// ones a scroll shows next), the shown ones last so their renders run first. Each thumbnail that arrives is
/// made into a card on the grid's own worker thread and handed to its cell, which then only copies it.
/// GUI thread; the model outlives it.
class PdfPageGrid final : public QWidget {
    Q_OBJECT

public:
    PdfPageGrid(PdfPagesModel &model, QWidget *parent = nullptr);

    void setDoc(const PdfEditorDoc &doc);
    /// The cells in the document's order.
    QList<PdfPageCell *> cells() const;
    /// The cell of `page`, or null.
    PdfPageCell *cell(const QUuid &page) const { return m_cells.value(page); }

    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The blurred shadow of a card of `frame` size, kept in `QPixmapCache`.
    static QPixmap shadow(const QSize &frame);
    void want(PdfPageCell *cell);
    void askWanted();
    void ask(PdfPageCell *cell);
    void thumbnailReady(const QString &key);
    void makeCard(const QString &key, const QImage &thumbnail);
    void cardMade(const QString &key, const QImage &card);

    PdfPagesModel &m_model;
    pv::FlowGridLayout *m_layout;
    QHash<QUuid, PdfPageCell *> m_cells;
    QList<PdfPageCell *> m_order;
    QMultiHash<QString, PdfPageCell *> m_byThumbnail;
    /// Cells that painted without their card since the last round of asking.
    QList<QPointer<PdfPageCell>> m_wanted;
    QTimer m_askTimer;
    /// Thumbnail keys asked of the model and not yet arrived, or being made into cards.
    QSet<QString> m_pending;
    /// Declared last, so it is the first to go: its tasks finish before the rest of the grid does.
    WorkQueue m_cardMaker;
};
