#pragma once

#include "Model/FileItem.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class AppModel;
class MediaThumbnail;
class QMimeData;
class RemoveButton;
class ThumbnailCache;

namespace pv {
class Label;
class SymbolView;
} // namespace pv

/// The live row of the merge list: one clip with its real widgets, placed where `MergeClipRowLook` puts the
/// parts the list paints for every other row. It shows the clip's place in the order, thumbnail, name (the
/// full name as its tooltip) and facts, the reorder grip and a remove button. The row drags itself (its
/// file's id, as the pellovane file-id type and as text); drops are the list's, which marks the row a drag
/// hovers over with an accent line along its top edge (`setTargeted`). GUI thread; the model and the cache
/// outlive it.
class MergeClipRow final : public QWidget {
    Q_OBJECT

public:
    /// The drag type that carries a file id between rows.
    static const QString mimeType;

    MergeClipRow(AppModel &app, ThumbnailCache &thumbnails, const FileItem &file, int position,
                 QWidget *parent = nullptr);

    /// The row's file again (facts filled in) at its new place.
    void setFile(const FileItem &file, int position);
    const FileItem &file() const { return m_file; }
    MediaThumbnail *thumbnail() const { return m_thumbnail; }
    RemoveButton *removeButton() const { return m_remove; }
    int position() const { return m_position; }
    bool isTargeted() const { return m_targeted; }
    /// Whether a drag hovers over the row: the accent line shows.
    void setTargeted(bool targeted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// What a drag of `id` carries (the caller owns it).
    static QMimeData *mimeData(const QUuid &id);
    /// The file id a drop carries: the file-id type first, else the first line of its text; none when that is
    /// no UUID.
    static std::optional<QUuid> droppedId(const QMimeData *data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// Puts the widgets where the look places the parts for the row's size and number.
    void place();
    void startDrag();
    QPixmap dragImage() const;

    AppModel &m_app;
    FileItem m_file;
    int m_position;
    bool m_targeted = false;
    bool m_shown = false; // the texts and thumbnail show m_file at m_position
    std::optional<QPoint> m_pressed;
    pv::Label *m_number;
    MediaThumbnail *m_thumbnail;
    pv::Label *m_name;
    pv::Label *m_facts;
    pv::SymbolView *m_grip;
    RemoveButton *m_remove;
};
