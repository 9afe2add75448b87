#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

/// The backdrop's washes, kept for the owner's life under "<url>#d" or "<url>#l": one small image per file
/// and appearance, never evicted, so returning to a file shows its wash at once even if the file changed
/// since. The application owns one and hands it to every backdrop. The washes are made off the GUI thread
/// by `render`; the store itself is GUI thread only.
class AmbientWash {
public:
    /// The wash of a thumbnail in the dark or light appearance: a small, saturated, blurred copy about 320
    /// pixels wide, or a null image when the thumbnail is empty. Any thread.
    static QImage render(const QImage &thumbnail, bool dark);

    /// The cache key of `url` in the dark or light appearance.
    static QString key(const QUrl &url, bool dark);

    /// The stored wash for (url, dark), or nothing.
    std::optional<QImage> cached(const QUrl &url, bool dark) const;
    /// Keeps `wash` for (url, dark); a null image is not kept, so a later request tries again.
    void store(const QUrl &url, bool dark, const QImage &wash);

    int size() const { return int(m_cache.size()); }

private:
    QHash<QString, QImage> m_cache;
};
