#pragma once

#include "Model/FileKind.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class ThumbnailCache;

namespace pv {
class Animator;
}

/// What a drop would do, shown while files are dragged over the main window: either the accepting state (a
/// fanned stack of the dragged files, a headline naming them, a reassurance line and chips of up to three
/// likely tools) or the refusing state. It only shows: clicks, hovering and drops pass through it, also while
/// it fades, and it takes no part in the drop. Rebuilt on every `setDrag`; it fades in and out with
/// `setShown`. GUI thread; `cache` (not owned) must outlive it.
class DropOverlay final : public QWidget {
    Q_OBJECT

public:
    /// What the overlay reads of a drag summary.
    struct Drag {
        bool hasAcceptable = false;
        /// The kind with the most files; none when no file's kind is known yet.
        std::optional<FileKind> dominantKind;
        /// Every file that could be taken, of a known kind or not.
        int totalAcceptable = 0;
        /// The counted kinds in words ("2 videos, 1 image").
        QString kindDescription;
        /// The extension of the first file of a type the application cannot open.
        std::optional<QString> unsupportedExtension;
        QList<QUrl> previewUrls;
    };

    static constexpr double cornerRadius = 28;

    explicit DropOverlay(ThumbnailCache &cache, QWidget *parent = nullptr);

    void setDrag(const Drag &drag);
    const Drag &drag() const { return m_drag; }

    /// Fades the overlay in (shown at once, from the opacity it has) or out (hidden when the fade ends), with
    /// the snappy motion, or the reduced one under Reduce Motion.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    /// How opaque the overlay is drawn now: 0 faded out, 1 fully shown.
    double opacity() const { return m_opacity; }

    /// "Drop to see what you can do with 2 videos, 1 image", or "Drop to open" when no kind is known.
    static QString headline(const Drag &drag);
    /// "Pellovane can't open .ttf files yet", or "…these files yet" without an extension.
    static QString refusal(const std::optional<QString> &extension);
    static QString reassurance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildAccepting();
    QWidget *buildRefusing();
    void applyOpacity(double opacity);

    ThumbnailCache &m_cache;
    Drag m_drag;
    QWidget *m_content = nullptr;
    pv::Animator *m_animator;
    /// Draws the whole overlay at `m_opacity` while it is below 1; none at full opacity.
    QGraphicsOpacityEffect *m_fade = nullptr;
    bool m_shown = false;
    double m_opacity = 0;
};
