#pragma once

#include "Model/FileKind.h"

#include <QFuture>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <optional>

class QPainter;
class ThumbnailCache;

/// A file's picture on a rounded tile tinted by its kind: the cached thumbnail at once when there is one,
/// otherwise the kind's symbol until the thumbnail arrives. The load starts at the first paint after the view
/// appears (so rows scrolled past never load), is dropped when the view hides or its file changes, and gives
/// up after `loadDeadline`. A result is applied only while it is for the view's current file; a file with no
/// thumbnail keeps whatever is shown. GUI thread; the cache (not owned) must outlive the view.
class MediaThumbnail final : public QWidget {
    Q_OBJECT

public:
    enum class ContentMode { fill, fit };

    struct Spec {
        std::optional<QUrl> url; ///< none shows the placeholder for good
        FileKind kind = FileKind::document;
        double cornerRadius = 6;
        ContentMode contentMode = ContentMode::fill;
        Qt::Alignment alignment = Qt::AlignCenter;
        double requestSize = 320; ///< points asked of the cache
    };

    static constexpr std::chrono::seconds loadDeadline{10};
    static constexpr int symbolSize = 20;

    MediaThumbnail(ThumbnailCache &cache, Spec spec, QWidget *parent = nullptr);
    ~MediaThumbnail() override;

    /// Draws a tile into `tile`: the kind's tinted rounded fill, then `image` placed by `mode` and
    /// `alignment`, or without one the kind's symbol. Colours come from `style`'s palette. Also used where a
    /// tile is painted without a widget of its own (list rows).
    static void paintTile(QPainter &painter, const QWidget *style, const QRect &tile, FileKind kind,
                          const std::optional<QImage> &image, double cornerRadius, ContentMode mode = ContentMode::fill,
                          Qt::Alignment alignment = Qt::AlignCenter);

    const Spec &spec() const { return m_spec; }
    /// A new file keeps the current picture until the new one arrives.
    void setUrl(const std::optional<QUrl> &url);
    void setKind(FileKind kind);
    void setCornerRadius(double radius);
    void setContentMode(ContentMode mode);
    void setAlignment(Qt::Alignment alignment);
    /// Used by the next load; starts none itself.
    void setRequestSize(double size);

    /// The thumbnail shown, if any.
    const std::optional<QImage> &image() const { return m_image; }
    /// Whether a load for the current file is under way: running, or its result not shown yet.
    bool isLoading() const { return m_future.isRunning() || (m_resultPending && m_future.resultCount() > 0); }

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startLoad();
    void dropLoad();
    void applyResult(const std::optional<QImage> &image);

    ThumbnailCache &m_cache;
    Spec m_spec;
    std::optional<QImage> m_image;
    QFuture<std::optional<QImage>> m_future;
    quint64 m_generation = 0; // bumped whenever a running load stops being current
    bool m_loadDone = false;  // the current file was asked for since the view last appeared
    bool m_resultPending = false; // the current load's result has not been shown yet
    QTimer m_deadline;
};
