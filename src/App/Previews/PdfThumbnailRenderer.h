#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/WorkQueue.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class PdfDocument;

/// The page editor's thumbnails: served from memory, or rendered in the heavy lane one page at a time, each
/// source opened once and kept open, so a poppler document is only ever used by one thread at a time. A miss
/// returns nothing and queues the render, newest first; `thumbnailReady(key)` says when the image is there.
///
/// GUI thread. Destroying it drops the renders queued; the one in progress (one page) ends on its own.
class PdfThumbnailRenderer final : public QObject {
    Q_OBJECT

public:
    /// Pixels per point of every thumbnail.
    static constexpr double kDevicePixelRatio = 2.0;
    /// The most pixels one thumbnail may have; a page too narrow for it gets none.
    static constexpr qint64 kMaxPixels = 4'000'000;

    explicit PdfThumbnailRenderer(QObject *parent = nullptr);
    ~PdfThumbnailRenderer() override;

    /// Lets pages `0 … pageCount - 1` of `url` be rendered; `password` opens it when it is locked. The
    /// password stays in memory until `reset`.
    void addSource(const QUrl &url, int pageCount, std::optional<QString> password);
    /// Forgets every source, password and image; renders still queued are dropped.
    void reset();

    /// "<path>#<index>#<width without fraction>".
    static QString key(const QUrl &url, qint64 index, double width);

    /// The image of page `index` of `url`, `width` points wide, at two pixels per point; nothing when it
    /// is not rendered yet (a render is queued when the page is one of a source) or cannot be.
    std::optional<QImage> thumbnail(const QUrl &url, qint64 index, double width);

    /// Renders page `index` of `document` `width` points wide: round(width) pixels by the page's height to
    /// the same scale (at least 1), on white, device pixel ratio 2. A null image when the page has no area,
    /// the width rounds to nothing, the bitmap would pass kMaxPixels, or rendering fails. Any thread that
    /// may use `document`.
    static QImage render(const PdfDocument &document, int index, double width);

Q_SIGNALS:
    void thumbnailReady(const QString &key);

private:
    struct OpenSources;

    void delivered(quint64 generation, const QString &key, const QImage &image);

    QHash<QUrl, int> m_pageCounts;
    QHash<QUrl, QString> m_passwords;
    QHash<QString, QImage> m_images;
    QSet<QString> m_queued;
    quint64 m_generation = 0;
    /// Grows with each queued render; the highest runs first.
    int m_requestOrder = 0;
    CancelToken m_token;
    std::shared_ptr<OpenSources> m_open;
    WorkQueue m_renders;
};
