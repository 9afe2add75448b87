#pragma once

#include "Model/FileItem.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class AppModel;
class MediaThumbnail;
class QMimeData;
class ThumbnailCache;

namespace pv {
class Label;
}

/// One clip of the merge list: its place in the order, thumbnail, name and facts, the reorder grip and a
/// remove button. The row drags itself (its file's id, as the pellovane file-id type and as text) and takes
/// a drop of a listed file's id, which moves that file just before its own (`AppModel::moveFile`); anything
/// else is refused. While a drag hovers over it, an accent line marks its top edge. GUI thread; the model and
/// the cache outlive it.
class MergeClipRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 64;
    static constexpr QSize thumbnailSize{72, 44};
    /// The points a thumbnail is asked at: the cache's middle size, which the other views of a clip share.
    /// (Asking at the tile's own size, the smallest bucket, made a drop of 200 clips slower, not faster.)
    static constexpr double thumbnailRequestSize = 320;
    /// The drag type that carries a file id between rows.
    static const QString mimeType;

    MergeClipRow(AppModel &app, ThumbnailCache &thumbnails, const FileItem &file, int position,
                 QWidget *parent = nullptr);

    /// The row's file again (facts filled in) at its new place.
    void setFile(const FileItem &file, int position);
    const FileItem &file() const { return m_file; }
    MediaThumbnail *thumbnail() const { return m_thumbnail; }
    int position() const { return m_position; }
    bool isTargeted() const { return m_targeted; }

    /// What a drag of `id` carries (the caller owns it).
    static QMimeData *mimeData(const QUuid &id);
    /// The file id a drop carries: the file-id type first, else the first line of its text; none when that is
    /// no UUID.
    static std::optional<QUuid> droppedId(const QMimeData *data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// The listed file a drop would move, or none (refused).
    std::optional<QUuid> acceptableId(const QMimeData *data) const;
    void setTargeted(bool targeted);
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
};
