#pragma once

#include "UI/Editors/WatermarkEditorTraits.h"

#include "Model/FileItem.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class AppModel;
class BackgroundWork;
class MediaThumbnail;
class RemoveButton;
class WatermarkTextEditing;
class ThumbnailCache;
class WatermarkCanvas;
class WatermarkEditorModel;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The editor of the one watermark a batch of photos (or, with other traits, of PDF pages, or a video) gets: the
/// file at its aspect, fitted into the width and at most `maxPreviewHeight` points high, with the watermark's
/// layers drawn over it by the jobs' own drawing code; a video's transport row under it; the hint row (a drop
/// target for a logo picture); and the selected layer's card. Layers are selected, moved, resized and
/// removed on the preview; a double click types the text in place (Return or leaving the field commits; a blank
/// text turns the text off).
///
/// What the traits ask to read from a file (a photo, upright at the preview's device pixels; a page's size) is
/// read once per file in the background; the thumbnail shows meanwhile and stays when nothing can be read. A
/// video's player draws over the thumbnail. Every change goes to the model; the editor keeps only what it read,
/// the player and the inline edit. GUI thread; the models and the cache outlive it.
class WatermarkEditor final : public QWidget {
    Q_OBJECT

public:
    WatermarkEditor(AppModel &app, WatermarkEditorModel &watermark, ThumbnailCache &thumbnails, const FileItem &file,
                    WatermarkEditorTraits traits, QWidget *parent = nullptr);
    ~WatermarkEditor() override;

    /// Another file (or the same one probed again); a new file is read afresh.
    void setFile(const FileItem &file);
    const FileItem &file() const { return m_file; }

    /// The radius of the preview frame's rounded corners.
    static constexpr double cornerRadius = 10;

    /// The frame of a preview of `aspect` in a space `available` points wide, at most `maxHeight` high.
    static QSize fittedFrame(double aspect, int available, int maxHeight);

    /// The preview's width over its height now.
    double previewAspect() const;
    /// The decoded file; null until it is read (and for a PDF page or a video).
    const QImage &photo() const { return m_photo; }
    WatermarkCanvas *canvas() const { return m_canvas; }
    QWidget *addRow() const { return m_addRow; }
    QLineEdit *textField() const;
    bool isEditingText() const;

    void startEditingText();
    void commitEditingText();

Q_SIGNALS:
    /// What the traits read from the file arrived (or turned out unreadable); never for a file with nothing to read.
    void fileRead();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PreviewBox;
    class PhotoLayer;

    QWidget *buildPreview();
    void readFile();
    void showBackdrop(const WatermarkBackdrop::Backdrop &backdrop);
    void refresh();
    void refreshLayers();
    bool acceptsDrop(const QPointF &pos) const;

    AppModel &m_app;
    WatermarkEditorModel &m_watermark;
    ThumbnailCache &m_thumbnails;
    FileItem m_file;
    WatermarkEditorTraits m_traits;
    QImage m_photo;
    std::optional<double> m_readAspect;
    BackgroundWork *m_reads = nullptr;
    WatermarkEditorPlayer m_player;
    PreviewBox *m_preview = nullptr;
    MediaThumbnail *m_still = nullptr;
    PhotoLayer *m_photoLayer = nullptr;
    WatermarkCanvas *m_canvas = nullptr;
    RemoveButton *m_remove = nullptr;
    QWidget *m_addRow = nullptr;
    pv::Label *m_hint = nullptr;
    pv::SwapHost *m_controls = nullptr;
    WatermarkTextEditing *m_text = nullptr;
};
