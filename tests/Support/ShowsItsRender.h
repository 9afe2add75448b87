#pragma once

#include <QImage>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

/// What `window` shows on screen now, not a fresh render.
inline QImage onScreen(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

/// Whether what `window` shows on screen, the cards and what shows through them included, is what a fresh
/// render of it shows: nothing stale is left on screen. A blend rendered into another format may round one
/// level apart.
inline bool showsItsRender(QWidget &window)
{
    const QImage shown = onScreen(window);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != fresh.size())
        return false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y), q = fresh.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 1)
                return false;
        }
    return true;
}
