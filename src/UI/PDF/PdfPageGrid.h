#pragma once

#include "Tools/PDF/Pages/PdfEditorDoc.h"

#include <QHash>
#include <QImage>
#include <QSize>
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
/// image per frame size. GUI thread; the model outlives it.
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
    const QImage &shadow(const QSize &frame);

    PdfPagesModel &m_model;
    pv::FlowGridLayout *m_layout;
    QHash<QUuid, PdfPageCell *> m_cells;
    QList<PdfPageCell *> m_order;
    QHash<QString, PdfPageCell *> m_byThumbnail;
    QHash<quint64, QImage> m_shadows;
};
