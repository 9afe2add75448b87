#pragma once

#include "DesignSystem/Kit/PaintCache.h"
#include "Model/FileItem.h"

#include <QFuture>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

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
/// shows the base and veil only. Takes no input. GUI thread; the caches must outlive the view.
class AmbientBackground final : public QWidget {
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

Q_SIGNALS:
    /// A wash arrived or went away.
    void washChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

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

    WashKey currentKey() const;
    /// Paints the whole look, with the wash at full strength or without it.
    void render(QPainter &painter, bool withWash) const;
    void reload();
    void setWash(const QImage &wash);
    void renderOnWorker(const QImage &thumbnail, const QUrl &url, bool dark);

    AmbientWash &m_washes;
    ThumbnailCache &m_thumbnails;
    std::optional<FileItem> m_file;
    std::optional<WashKey> m_loadedKey;
    QImage m_wash;
    double m_washOpacity = 0;
    pv::PaintCache<RenderKey> m_plain;
    pv::PaintCache<RenderKey> m_washed;
    QFuture<std::optional<QImage>> m_thumbnailLoad;
    BackgroundWork *m_work;
    pv::Animator *m_animator;
};
