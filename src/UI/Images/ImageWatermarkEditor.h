#pragma once

#include "UI/Images/WatermarkEditorTraits.h"

#include "Model/FileItem.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class AppModel;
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

/// The editor of the one watermark a batch of photos (or, with the PDF traits, of PDF pages) gets: the file at
/// its aspect, fitted into the width and at most `maxPreviewHeight` points high, with the watermark's layers
/// drawn over it by the jobs' own drawing code; the hint row under it (a drop target for a logo picture); and
/// the selected layer's card. Layers are selected, moved, resized and removed on the preview; a double click
/// types the text in place (Return or leaving the field commits; a blank text turns the text off).
///
/// A photo is decoded once per file, upright, on a worker at the preview's device pixels; its thumbnail shows
/// meanwhile and stays when it cannot be decoded. Every change goes to the model; the editor keeps only the
/// decoded file and the inline edit. GUI thread; the models and the cache outlive it.
class ImageWatermarkEditor final : public QWidget {
    Q_OBJECT

public:
    ImageWatermarkEditor(AppModel &app, WatermarkEditorModel &watermark, ThumbnailCache &thumbnails, const FileItem &file,
                         WatermarkEditorTraits traits = WatermarkEditorTraits::photo(), QWidget *parent = nullptr);
    ~ImageWatermarkEditor() override;

    /// Another file (or the same one probed again); a new file is read afresh.
    void setFile(const FileItem &file);
    const FileItem &file() const { return m_file; }

    /// The frame of a preview of `aspect` in a space `available` points wide, at most `maxHeight` high.
    static QSize fittedFrame(double aspect, int available, int maxHeight);

    /// The preview's width over its height now.
    double previewAspect() const;
    /// The decoded file; null until it is read (and for a PDF page).
    const QImage &photo() const { return m_photo; }
    WatermarkCanvas *canvas() const { return m_canvas; }
    QWidget *addRow() const { return m_addRow; }
    QLineEdit *textField() const;
    bool isEditingText() const;

    void startEditingText();
    void commitEditingText();

Q_SIGNALS:
    /// The file's own picture or frame was read (or turned out unreadable).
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
    int m_reading = 0;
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
