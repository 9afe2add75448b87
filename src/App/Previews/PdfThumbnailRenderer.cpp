#include "App/Previews/PdfThumbnailRenderer.h"

#include "App/Background/BackgroundWork.h"
#include "Platform/Core/GuiDelivery.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"

#include <QPointer>

#include <cmath>

/// The documents the renders opened, by URL; touched by one render at a time.
struct PdfThumbnailRenderer::OpenSources {
    QHash<QUrl, std::shared_ptr<PdfDocument>> documents;
};

PdfThumbnailRenderer::PdfThumbnailRenderer(QObject *parent)
    : QObject(parent), m_open(std::make_shared<OpenSources>()),
      m_renders(BackgroundWork::lane(BackgroundWork::Lane::heavy))
{
}

PdfThumbnailRenderer::~PdfThumbnailRenderer()
{
    m_token.cancel();
}

void PdfThumbnailRenderer::addSource(const QUrl &url, int pageCount, std::optional<QString> password)
{
    m_pageCounts.insert(url, pageCount);
    if (password)
        m_passwords.insert(url, *password);
}

void PdfThumbnailRenderer::reset()
{
    m_token.cancel();
    m_token = CancelToken();
    ++m_generation;
    m_renders.clear();
    m_pageCounts.clear();
    m_passwords.clear();
    m_images.clear();
    m_queued.clear();
    // The render in progress may still hold the old documents for a moment; a new set starts empty.
    m_open = std::make_shared<OpenSources>();
}

QString PdfThumbnailRenderer::key(const QUrl &url, qint64 index, double width)
{
    const qint64 wholeWidth = std::isfinite(width) ? qint64(std::trunc(width)) : 0;
    return url.toLocalFile() + u'#' + QString::number(index) + u'#' + QString::number(wholeWidth);
}

std::optional<QImage> PdfThumbnailRenderer::thumbnail(const QUrl &url, qint64 index, double width)
{
    const QString thumbnailKey = key(url, index, width);
    if (const auto found = m_images.constFind(thumbnailKey); found != m_images.cend())
        return *found;
    const auto pages = m_pageCounts.constFind(url);
    if (pages == m_pageCounts.cend() || index < 0 || index >= *pages || m_queued.contains(thumbnailKey))
        return std::nullopt;

    m_queued.insert(thumbnailKey);
    const std::optional<QString> password =
        m_passwords.contains(url) ? std::optional<QString>(m_passwords.value(url)) : std::nullopt;
    // The newest request runs first: a page asked for as it scrolls into view does not wait behind pages
    // that have scrolled out of it since.
    m_renders.post([self = QPointer<PdfThumbnailRenderer>(this), generation = m_generation, token = m_token,
                    open = m_open, url, index = int(index), width, password, thumbnailKey] {
        if (token.isCancelled())
            return;
        QImage image;
        try {
            std::shared_ptr<PdfDocument> &document = open->documents[url];
            if (!document) {
                document = std::make_shared<PdfDocument>(PdfDocument::open(url.toLocalFile()));
                if (password)
                    document->unlock(*password);
            }
            image = render(*document, index, width);
        } catch (const PdfError &error) {
            qCDebug(lcPdf).noquote() << "No thumbnail:" << error.what();
        }
        deliverIfAlive(self, [generation, thumbnailKey, image](PdfThumbnailRenderer &renderer) {
            renderer.delivered(generation, thumbnailKey, image);
        });
    }, ++m_requestOrder);
    return std::nullopt;
}

void PdfThumbnailRenderer::delivered(quint64 generation, const QString &key, const QImage &image)
{
    if (generation != m_generation)
        return;
    m_queued.remove(key);
    if (image.isNull())
        return; // asked for again, tried again
    m_images.insert(key, image);
    Q_EMIT thumbnailReady(key);
}

QImage PdfThumbnailRenderer::render(const PdfDocument &document, int index, double width)
{
    const QSizeF box = document.pageSize(index); // the crop box as shown, the page's own rotation applied
    if (!(box.width() > 0) || !(box.height() > 0) || !std::isfinite(width))
        return {};
    const double pixelWidth = std::round(width);
    const double pixelHeight = std::max(1.0, std::round(width * box.height() / box.width()));
    if (pixelWidth < 1 || pixelWidth * pixelHeight > double(kMaxPixels))
        return {};
    const QSize size{int(pixelWidth), int(pixelHeight)};
    QImage image = document.renderPage(index, pixelWidth / box.width(), PdfPageBackground::white);
    if (image.size() != size) // the height rounds once more inside the renderer
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(kDevicePixelRatio);
    return image;
}
