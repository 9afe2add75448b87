#pragma once

#include "Tools/PDF/Pages/PdfPageRef.h"

#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QStaticText>
#include <QUuid>
#include <QWidget>

#include <optional>

class PdfPagesModel;
class QMimeData;

/// One page of the page editor's grid: its thumbnail (turned by the page's rotation, a painter transform,
/// never a new render) with the page number under it. A click selects (Ctrl toggles, Shift extends), a drag
/// carries the page's UUID as plain text, a drop of a page's UUID moves the dragged pages before this one,
/// and the context menu rotates or deletes. While an acceptable drag is over it, a marker shows where the
/// pages will land. Its card (the thumbnail on paper, see PdfPageCard) and number are painted by the grid
/// under every cell (`paintPage`), so the cell's own paint holds only its marks; the grid asks for the card
/// when it first paints it and hands it over once made, showing the blank paper until then. Everything else
/// lives in the model. Read as the button "Page <n>", selected while the page is. GUI thread; the model
/// outlives it.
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
    /// Whether the page's thumbnail shows (its card is there).
    bool hasImage() const { return !m_card.isNull(); }
    /// Whether the cell holds a card made for `ratio` device pixels per point.
    bool hasCardFor(qreal ratio) const { return !m_card.isNull() && m_card.devicePixelRatio() == ratio; }
    /// The thumbnail key the model announces for this page.
    QString thumbnailKey() const;

    /// The model's selection changed: repaints and tells assistive technology when this page's part in it did.
    void followSelection();
    /// Takes the page's upright card (PdfPageCard::paint); the grid repaints it.
    void setCard(const QImage &card);
    /// True once when the cell has no card for `ratio` and none was asked for since: the grid asks then.
    bool takeCardRequest(qreal ratio);
    /// Lets the next paint ask for the card again (the grid dropped the requests it had).
    void forgetCardRequest() { m_cardWanted = false; }
    /// Paints, in the cell's coordinates, the card turned by the page's rotation (the blank paper until the
    /// card is there) and the page number, with the painter's pen in `numberFont`.
    void paintPage(QPainter &painter, qreal ratio) const;
    static const QFont &numberFont();
    /// A click on the page, or its press by keyboard or assistive technology: the model selects with
    /// `modifiers` (Ctrl toggles, Shift extends).
    void click(Qt::KeyboardModifiers modifiers = {});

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
    void paintCard(QPainter &painter, const QRectF &frame, qreal ratio) const;
    void paintMarks(QPainter &painter, const QRectF &frame) const;
    void setTargeted(bool targeted);
    void refreshShape();
    void describe();

    PdfPagesModel &m_model;
    PdfPageRef m_ref;
    int m_pageNumber;
    QUuid m_docID;
    QImage m_card;
    QStaticText m_number;
    bool m_cardWanted = false;
    bool m_selected = false;
    bool m_targeted = false;
    std::optional<QPoint> m_pressedAt;
};
