/*
 * Works out from size and duration alone how many frames a strip shows, their times and the keys
 * that tell one load from another.
 */
#include "UI/Components/FilmstripPlan.h"

#include <algorithm>
#include <cmath>

QString FilmstripPlan::taskKey(const QString &path, QSizeF size)
{
    return QStringLiteral("%1@%2x%3").arg(path).arg(qint64(size.width())).arg(qint64(size.height()));
}

std::optional<FilmstripPlan> FilmstripPlan::make(const QString &path, double duration, QSizeF size, bool fileExists)
{
    // The comparisons are negated so that NaN, which fails each of them, is refused too.
    if (!(size.width() > 2) || !(size.height() > 2) || !(duration > 0) || !std::isfinite(duration) || !fileExists)
        return std::nullopt;
    const double slot = std::max(1.2 * size.height(), 24.0);
    FilmstripPlan plan;
    // A 600×44 strip has slots of 52.8, so 11.4 rounds up to 12 frames; over 60 seconds they fall
    // at 2.5, 7.5 and on to 57.5.
    plan.count = int(std::clamp(std::ceil(size.width() / slot), 1.0, double(maxFrames)));
    for (int i = 0; i < plan.count; ++i)
        plan.times << (i + 0.5) * duration / plan.count;
    plan.requestPixels = QSize(int(std::lround(2 * slot)), int(std::lround(2 * size.height())));
    plan.loadKey = QStringLiteral("%1@%2").arg(path).arg(qint64(size.width()));
    return plan;
}
