#pragma once

#include "Tools/Video/ReplaceAudio/AudioClip.h"

#include <QRect>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace pv {
class Button;
class Label;
class SymbolView;
} // namespace pv

/// The editor of one clip on the replace-audio timeline: a header (name, how long it plays, the loop and
/// fade toggles, remove), the clip bar over the video's length, and, when part of the song goes unheard, the
/// song bar with the heard window. The bars are painted by the lane itself. A press on a handle (6 px of slop)
/// trims that edge, elsewhere on the bar moves the clip, on the window slips it; a press becomes a drag after
/// 10 px and only its horizontal movement counts. While dragging the lane shows its own copy; the clip is
/// handed to `onEdit` once, at release. The toggles hand their edit over at once. The bar, its handles and the
/// window are accessible children named by their help texts. GUI thread.
class AudioClipLane final : public QWidget {
    Q_OBJECT

public:
    /// The lane's painted parts, for hit-testing and for assistive technology.
    enum class Part { bar, startHandle, endHandle, window };

    AudioClipLane(const AudioClip &clip, double videoDur, std::function<void(const AudioClip &)> onEdit,
                  std::function<void()> onRemove, QWidget *parent = nullptr);

    /// The clip as the list holds it now (a drag in progress is dropped).
    void setClip(const AudioClip &clip);
    void setVideoDuration(double videoDur);
    /// The clip as shown: the drag's copy while dragging.
    const AudioClip &shown() const { return m_drag ? *m_drag : m_clip; }
    const AudioClip &clip() const { return m_clip; }
    bool isDragging() const { return m_drag.has_value(); }

    /// Where `part` is drawn, in lane coordinates (empty when not shown).
    QRectF partRect(Part part) const;
    /// The part's help text, also its accessible name.
    static QString partHelp(Part part);
    /// The part a press at `point` takes: the handles first, with their slop.
    std::optional<Part> partAt(const QPointF &point) const;

    QAbstractButton *loopButton() const;
    QAbstractButton *fadeButton() const;
    QAbstractButton *removeButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    double trackWidth() const;
    QRectF trackRect() const;
    QRectF songRect() const;
    /// Where the clip's own drawing is (the bar with its handles, the song row), with room for antialiasing.
    QRect partsArea() const;
    /// Asks for a repaint of where the parts were last time and where they are now.
    void repaintParts();
    void edit(const std::function<void(AudioClip &)> &change);

    AudioClip m_clip;
    double m_videoDur;
    std::function<void(const AudioClip &)> m_onEdit;
    std::function<void()> m_onRemove;
    std::optional<AudioClip> m_drag;
    std::optional<AudioClip> m_base;
    std::optional<Part> m_pressed;
    QPointF m_pressAt;
    bool m_moving = false;
    QRect m_paintedParts; // `partsArea` when the last repaint was asked for

    pv::Label *m_name;
    pv::Label *m_length;
    pv::Button *m_loop;
    pv::SymbolView *m_loopSymbol;
    pv::Button *m_fade;
    pv::SymbolView *m_fadeSymbol;
    pv::Button *m_remove;
    QWidget *m_track;
    QWidget *m_source;
    pv::Label *m_range;
    QWidget *m_song;
};
