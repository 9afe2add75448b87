#pragma once

#include "Tools/PDF/Pages/PdfPageRef.h"

#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QUuid>
#include <QWidget>

#include <optional>

class PdfPagesModel;
class QMimeData;

/// One page of the page editor's grid: its thumbnail (turned by the page's rotation, a painter transform,
/// never a new render) with the page number under it. A click selects (Ctrl toggles, Shift extends), a drag
/// carries the page's UUID as plain text, a drop of a page's UUID moves the dragged pages before this one,
/// and the context menu rotates or deletes. While an acceptable drag is over it, a marker shows where the
/// pages will land. The thumbnail is asked of the model on the first paint and taken when the grid says it
/// is ready. Everything else lives in the model. Read as "Page <n>". GUI thread; the model outlives it.
///
/// The widget reaches `bleed` beyond its 104-point column (a turned page is 138 wide, and the selection dot
/// sits beyond the corner); a mask keeps its clicks to what it draws. Its shadow is painted by the grid
/// under it.
class PdfPageCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 104;
    static constexpr int longSide = 138;
    /// The thumbnail's width in pixels: the column at two pixels per point.
    static constexpr double thumbnailWidth = 208;
    static QMargins bleed() { return {36, 20, 36, 0}; }

    PdfPageCell(PdfPagesModel &model, const PdfPageRef &ref, int pageNumber, const QUuid &docID, QWidget *parent = nullptr);

    /// Shows another state of the page (a rotation, a new position or document) in place.
    void setPage(const PdfPageRef &ref, int pageNumber, const QUuid &docID);
    const PdfPageRef &ref() const { return m_ref; }
    int pageNumber() const { return m_pageNumber; }
    const QUuid &docID() const { return m_docID; }
    bool isSelected() const { return m_selected; }
    bool isTargeted() const { return m_targeted; }
    bool hasImage() const { return !m_image.isNull(); }
    /// The thumbnail key the model announces for this page.
    QString thumbnailKey() const;

    /// The model's selection changed: repaints when this page's part in it did.
    void followSelection();
    /// The model rendered this page's thumbnail: takes it.
    void thumbnailArrived();

    /// The thumbnail's frame: 104 × 138, or 138 × 104 when turned a quarter, centred in the column.
    QRectF frameRect() const;

    /// The data a drag of `page` carries: its UUID as plain text.
    static QMimeData *dragData(const QUuid &page);
    /// The page a drop names: the first line of its text read as a UUID, or nothing.
    static std::optional<QUuid> droppedPage(const QMimeData *data);
    /// What a drag shows: the thumbnail with its marks, 80 points wide.
    QPixmap dragPreview() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintCard(QPainter &painter, const QRectF &frame) const;
    void paintMarks(QPainter &painter, const QRectF &frame) const;
    const QPixmap &card(const QRectF &frame, qreal ratio);
    void setTargeted(bool targeted);
    void refreshShape();
    void describe();
    void loadThumbnail();

    PdfPagesModel &m_model;
    PdfPageRef m_ref;
    int m_pageNumber;
    QUuid m_docID;
    QPixmap m_image;
    QPixmap m_card;
    qint64 m_cardRotation = -1;
    bool m_cardHasImage = false;
    bool m_asked = false;
    bool m_selected = false;
    bool m_targeted = false;
    std::optional<QPoint> m_pressedAt;
};
