/*
 * Makes washes through `WashFilter` and keeps them in a hash keyed by address and appearance;
 * `render` touches no stored state, so its result must be passed to `store` separately.
 */
#include "App/Previews/AmbientWash.h"

#include "Platform/Vision/WashFilter.h"

QImage AmbientWash::render(const QImage &thumbnail, bool dark)
{
    return WashFilter::render(thumbnail, dark);
}

QString AmbientWash::key(const QUrl &url, bool dark)
{
    // The suffix keeps a file's dark and light washes apart.
    return url.toString(QUrl::FullyEncoded) + (dark ? QStringLiteral("#d") : QStringLiteral("#l"));
}

std::optional<QImage> AmbientWash::cached(const QUrl &url, bool dark) const
{
    const auto found = m_cache.constFind(key(url, dark));
    if (found == m_cache.constEnd())
        return std::nullopt;
    return *found;
}

void AmbientWash::store(const QUrl &url, bool dark, const QImage &wash)
{
    if (!wash.isNull())
        m_cache.insert(key(url, dark), wash);
}
