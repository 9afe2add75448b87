#pragma once

#include "UI/Components/HeroPlayerController.h"
#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/CardShadow.h"
#include "DesignSystem/Kit/Factory.h"
#include "Model/FileItem.h"

#include <QPointer>
#include <QVideoFrame>
#include <QWidget>

#include <functional>
#include <optional>

class AudioBackdrop;
class MediaThumbnail;
class PlayerSurface;
class PreviewChip;
class RemoveButton;
class TransportBar;

/// The large preview of one input file in a rounded, shadowed box of the media's aspect (at most 780 × 440):
/// a thumbnail, a playing video or an audio file's waveform backdrop, chips for the format and the duration,
/// an optional remove button and, for video and audio, a transport bar. `dimmed` veils it, hides the chips,
/// button, bar and moving picture, and shows the caller's overlay above the veil.
/// The player is made when the preview is shown, only for a video or audio file that is an existing local
/// regular file, and torn down when it hides or its file is replaced. GUI thread; the services outlive it.
class FilePreview final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxWidth = 780;
    static constexpr int maxHeight = 440;

    struct Spec {
        FileItem file;
        std::function<void()> onRemove; ///< absent: no remove button
        bool dimmed = false;
        pv::Factory overlay; ///< absent: nothing over the media
    };

    FilePreview(StageServices services, Spec spec, QWidget *parent = nullptr);
    ~FilePreview() override;

    /// Width over height of the media box: 2.6 for audio, the probed pixel ratio, 17:22 for a PDF, else 16:9.
    static double aspect(const FileItem &file);
    /// "1080p · H.264": the resolution and codec, each when known; nothing when both are unknown.
    static std::optional<QString> formatChip(const FileItem &file);
    /// Whether a player may be made for `file`: a video or audio file that is an existing local regular file.
    static bool isPlayable(const FileItem &file);

    const FileItem &file() const { return m_spec.file; }
    /// Shows another file; a player of the previous one is torn down first.
    void setFile(const FileItem &file);
    HeroPlayerController *controller() const { return m_controller; }
    /// Hands the player over to a view that shows the same file next, so that it need not start one of its
    /// own: the preview stops showing and following it and makes no other while it lives. The caller owns
    /// the player (and tears it down); none when there is none.
    HeroPlayerController *takeController();
    /// The player's picture on show, if any (to be shown on by whoever takes the player over).
    QVideoFrame shownFrame() const;
    /// The media box inside the preview (where the chips and bar lie).
    QWidget *mediaBox() const { return m_box; }

    QSize sizeHint() const override { return {maxWidth, maxHeight}; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Veil;
    void build();
    void setUp();
    void tearDown();
    /// Unhooks the controller from the surface and the transport and gives it up, still alive.
    HeroPlayerController *detachController();
    void refresh();
    void layoutBox();
    double playedFraction() const;

    StageServices m_services;
    Spec m_spec;
    QWidget *m_box;
    pv::ShadowCaster m_boxShadow; // the media box's
    MediaThumbnail *m_thumbnail = nullptr;
    AudioBackdrop *m_backdrop = nullptr;
    PlayerSurface *m_surface = nullptr;
    QWidget *m_veil = nullptr;
    QWidget *m_overlay = nullptr;
    PreviewChip *m_formatChip = nullptr;
    PreviewChip *m_durationChip = nullptr;
    RemoveButton *m_remove = nullptr;
    TransportBar *m_transport = nullptr;
    QPointer<HeroPlayerController> m_controller;
    bool m_handedOver = false; // the player went to another view: none is made again
};
