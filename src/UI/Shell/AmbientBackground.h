#pragma once

#include "Model/FileItem.h"

#include "DesignSystem/Backdrop.h"

#include <QFuture>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

class AmbientWash;
class QPainter;
class BackgroundWork;
class ThumbnailCache;

namespace pv {
class Animator;
}

/// The decorative backdrop behind the whole window, chosen by the first file's kind: a warm neutral gradient
/// (no file, audio), a PDF gradient with a faint red glow (PDFs, documents), or for videos and images a wash
/// of the file's thumbnail under a soft veil. The wash is looked up in `washes`, else rendered on a worker
/// from the 64-point thumbnail; a newer file or appearance drops a late result. A file with no thumbnail
/// shows the base and veil only. A new mode, a wash arriving, leaving or giving way to another cross-fades
/// from what the window showed; a new size or appearance changes it at once. It paints every pixel, copied
/// from one window-sized image per look: what lies in front of it (translucent cards, their shadows) repaints
/// over a copy. It tells the texts in front of it which colours it shows under them (`colorsIn`). Takes no
/// input. GUI thread; the caches must outlive the view.
class AmbientBackground final : public pv::Backdrop {
    Q_OBJECT

public:
    enum class Mode { neutral, pdf, wash };

    AmbientBackground(AmbientWash &washes, ThumbnailCache &thumbnails, QWidget *parent = nullptr);
    ~AmbientBackground() override;

    /// The look for a first file (or none).
    static Mode mode(const std::optional<FileItem> &file);

    void setFile(const std::optional<FileItem> &file);
    Mode mode() const { return mode(m_file); }
    /// The wash shown, if any.
    const QImage &wash() const { return m_wash; }
    /// The whole look of `mode` with `wash` (none: without), at `size` points and `ratio` pixels a point.
    /// Any thread.
    static QImage lookImage(QSize size, qreal ratio, Mode mode, bool dark, const QImage &wash);

    /// The colours shown in `rect`: those of the look painted now and, while a cross-fade lasts, of the
    /// look it fades from.
    std::optional<pv::ColorRange> colorsIn(const QRect &rect) const override;

Q_SIGNALS:
    /// A wash arrived or went away.
    void washChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct WashKey {
        std::optional<QUrl> url;
        bool dark = false;
        bool operator==(const WashKey &) const = default;
    };

    /// Everything the painted backdrop depends on.
    struct RenderKey {
        Mode mode = Mode::neutral;
        bool dark = false;
        qint64 wash = 0;
        bool operator==(const RenderKey &) const = default;
    };

    /// One look drawn at the view's size, and what it was drawn for.
    struct Drawn {
        QImage image;
        RenderKey key;
    };

    /// A drawn look shrunk to one pixel per few points, each the mean colour there: what the texts over it are
    /// measured against. The look is smooth (a blurred wash, broad gradients), so a mean holds for its cell.
    struct ColorCells {
        qint64 of = 0; // the cache key of the image it was made from
        QImage cells;
        std::vector<double> luminance; // of each cell, row by row
    };

    /// Everything the pixels depend on.
    struct Look {
        Mode mode = Mode::neutral;
        bool dark = false;
        qint64 wash = 0;
        qint64 before = 0; // the look cross-faded from, while any of it shows
        double beforeOpacity = 0;
        QSize size;
        bool operator==(const Look &) const = default;
    };

    Look currentLook() const;
    /// Paints `region` of what the view shows now.
    void paintRegion(QPainter &painter, const QRegion &region);
    /// `slot`'s image, drawn afresh with `paintLook` for `key` when the size, the pixel ratio or the key changed.
    const QImage &drawn(Drawn &slot, const RenderKey &key, const QImage &wash) const;
    /// The image the view paints now, under what it fades from.
    const QImage &painted() const;
    /// The colours of `image` in `rect` (points), through `cells` made from it when they are not yet.
    static std::optional<pv::ColorRange> colorsOf(const QImage &image, ColorCells &cells, const QRect &rect);
    /// Takes `image`, drawn on a worker for `key`, into `slot` when it has the view's size and pixel ratio.
    void adopt(Drawn &slot, QImage image, const RenderKey &key) const;
    /// What the window shows now, as one image to cross-fade from: none while hidden, nor while a cross-fade
    /// is in its first step, which goes on from what it fades from.
    QImage shownImage();
    /// Fades from `shown`, what the window showed, to the look now painted (at once without it).
    void crossFadeFrom(QImage shown);
    /// Whether the wash is painted.
    bool washes() const;
    /// Shows the look cross-faded to at once (a new size, a new appearance).
    void endCrossFade();
    WashKey currentKey() const;
    /// Repaints when the look changed.
    void lookChanged();
    /// Paints the whole look in `bounds`, with `wash` (none: without) at full strength. Any thread.
    static void paintLook(QPainter &painter, const QRectF &bounds, Mode mode, bool dark, const QImage &wash);
    void reload();
    /// Paints the file's mode once its plain look is drawn on the worker (at once while hidden).
    void paintModeWhenDrawn();
    /// Shows `wash` (none: the base and veil alone), cross-fading from `shown`, what the window showed.
    void setWash(const QImage &wash, QImage shown);
    /// Fades the wash shown, if any, out.
    void dropWash();
    /// Shows `wash`, stored for `url`, once its look is drawn on the worker: a window-sized drawing the GUI
    /// thread is spared.
    void showWashFromWorker(const QImage &wash, const QUrl &url);
    void renderOnWorker(const QImage &thumbnail, const QUrl &url, bool dark);
    /// Shows `wash`, with its `look` drawn on a worker, unless a newer file or appearance is loaded by now.
    void showWashLook(const QUrl &url, bool dark, const QImage &wash, QImage look);

    AmbientWash &m_washes;
    ThumbnailCache &m_thumbnails;
    std::optional<FileItem> m_file;
    std::optional<WashKey> m_loadedKey;
    Mode m_paintedMode = Mode::neutral; // the mode painted: the file's, once its look is drawn
    QImage m_wash;
    std::optional<QUrl> m_washUrl; // the file the wash shown is of
    QImage m_before; // what the window showed before the look changed, shown over the new look as it fades out
    double m_beforeOpacity = 0;
    std::optional<Look> m_look;
    // Drawn when first painted or measured, hence mutable.
    mutable Drawn m_plain;
    mutable Drawn m_washed;
    mutable ColorCells m_paintedCells;
    mutable ColorCells m_beforeCells;
    QFuture<std::optional<QImage>> m_thumbnailLoad;
    BackgroundWork *m_work;
    BackgroundWork *m_plainWork;
    pv::Animator *m_animator;
};
