#pragma once

#include "Model/FileItem.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class AppModel;
class LabeledSlider;
class MediaThumbnail;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class PlayerSurface;
class RemoveButton;
class WatermarkTextEditing;
class ThumbnailCache;
class WatermarkCanvas;
class WatermarkModel;
class WatermarkPlayback;
struct WatermarkPlacement;
struct WatermarkSpec;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The video watermark tool's editing surface: the video (a still, then the player's picture) at most 300
/// points high with the watermark's layers drawn over it as the job burns them in, the transport row, the add
/// row (its hint, and a drop target for a logo picture) and the selected layer's controls. Layers are selected,
/// moved, resized and removed on the preview; a double click edits the text in place (Return, Esc or a click
/// elsewhere commits it once). Every change goes to the model; the editor keeps only the inline edit and the
/// player. GUI thread; the models and cache outlive it.
class WatermarkEditor final : public QWidget {
    Q_OBJECT

public:
    WatermarkEditor(AppModel &app, WatermarkModel &watermark, ThumbnailCache &thumbnails, const FileItem &video,
                    QWidget *parent = nullptr);

    /// Another video (or the same one probed again).
    void setVideo(const FileItem &video);

    /// The preview's width over its height: the video's, else 16 : 9.
    static double previewAspect(const FileItem &video);

    WatermarkCanvas *canvas() const { return m_canvas; }
    WatermarkPlayback *playback() const { return m_playback; }
    /// The inline text field while the text is being edited, else null.
    QLineEdit *textField() const;
    bool isEditingText() const;

    void startEditingText();
    void commitEditingText();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPreview();
    void refresh();
    void refreshLayers();

    AppModel &m_app;
    WatermarkModel &m_watermark;
    ThumbnailCache &m_thumbnails;
    FileItem m_video;
    QWidget *m_preview = nullptr;
    MediaThumbnail *m_still = nullptr;
    PlayerSurface *m_surface = nullptr;
    WatermarkCanvas *m_canvas = nullptr;
    RemoveButton *m_removeVideo = nullptr;
    WatermarkPlayback *m_playback = nullptr;
    QWidget *m_addRow = nullptr;
    pv::Label *m_hint = nullptr;
    pv::SwapHost *m_controls = nullptr;
    WatermarkTextEditing *m_text = nullptr;
};
