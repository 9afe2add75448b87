#include "Tools/AI/BlurFaces/HeldBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QRectF grown(const QRectF &box, double frames)
{
    const double by = HeldBoxes::growthPerFrame * frames * std::max(box.width(), box.height());
    return box.adjusted(-by, -by, by, by);
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// The box of `after` that could be where `box` went: the nearest one of a like size (within a factor of
/// two) whose centre moved by at most the larger side per frame; nullptr when there is none.
const QRectF *sameFace(const QRectF &box, const QList<QRectF> &after, double frames)
{
    const QRectF *best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const QRectF &candidate : after) {
        const double side = std::max(box.width(), box.height());
        const double otherSide = std::max(candidate.width(), candidate.height());
        if (otherSide > 2 * side || side > 2 * otherSide)
            continue;
        const double moved = distance(box.center(), candidate.center());
        if (moved <= frames * std::max(side, otherSide) && moved < bestDistance) {
            best = &candidate;
            bestDistance = moved;
        }
    }
    return best;
}

QRectF between(const QRectF &from, const QRectF &to, double t)
{
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.right(), to.right()), mix(from.bottom(), to.bottom())));
}

} // namespace

void HeldBoxes::add(std::int64_t frame, QList<QRectF> boxes)
{
    m_searches.push_back({frame, std::move(boxes)});
}

QList<QRectF> HeldBoxes::at(std::int64_t frame, const QRectF &extent)
{
    while (!m_searches.empty() && m_searches.front().frame < frame - m_reach)
        m_searches.pop_front();
    const Search *before = nullptr;
    const Search *after = nullptr;
    for (const Search &search : m_searches) {
        if (search.frame <= frame)
            before = &search;
        else if (!after && search.frame <= frame + m_reach)
            after = &search;
    }
    // A box found on both sides is held once, on its way between them (a blur costs the cube of its
    // side, so a few grown copies of one face would cost more than the searches they replace); a box
    // found on one side only is held grown.
    QList<QRectF> held;
    std::vector<bool> reached(after ? size_t(after->boxes.size()) : 0, false);
    if (before) {
        const double since = double(frame - before->frame);
        for (const QRectF &box : before->boxes) {
            const QRectF *to = after ? sameFace(box, after->boxes, double(after->frame - before->frame)) : nullptr;
            if (!to) {
                held << grown(box, since);
                continue;
            }
            reached[size_t(to - after->boxes.data())] = true;
            const double span = double(after->frame - before->frame);
            held << grown(between(box, *to, since / span), std::min(since, span - since));
        }
    }
    if (after) {
        for (qsizetype at = 0; at < after->boxes.size(); ++at) {
            if (!reached[size_t(at)])
                held << grown(after->boxes[at], double(after->frame - frame));
        }
    }
    QList<QRectF> clipped;
    for (const QRectF &box : held) {
        const QRectF inside = box.intersected(extent);
        if (!inside.isEmpty())
            clipped << inside;
    }
    return clipped;
}
