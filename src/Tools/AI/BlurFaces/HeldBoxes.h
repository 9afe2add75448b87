#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>
#include <deque>

/// Carries the boxes of a video's searched frames onto the frames between the searches, so that what is
/// searched for only on some frames (small faces, upper bodies) stays covered on all of them. A box is
/// held on the frames on both sides of its search, grown on every side by `growthPerFrame` of its larger
/// side for each frame away, so that a face moving a little stays inside; held up to `reach` frames away,
/// so that a face one search misses is still covered from the search before. Where a box of one search
/// and the nearest box of the next could be the same face, the frames between also get the box on the
/// straight path from one to the other, so that a face moving faster than the growth stays covered too.
/// Missing a face is worse than hiding a little more. Boxes are bottom-up pixels (FaceBlurGeometry).
/// One thread.
class HeldBoxes {
public:
    static constexpr double growthPerFrame = 0.1;

    explicit HeldBoxes(int reach) : m_reach(reach) {}

    /// Records what the search of `frame` found; searches come in increasing order of frame.
    void add(std::int64_t frame, QList<QRectF> boxes);

    /// The boxes held over `frame`, clipped to `extent`, from every search recorded within `reach`
    /// frames. The caller records the next search after `frame` first, when there is one. Searches that
    /// can no longer reach a later frame are forgotten.
    QList<QRectF> at(std::int64_t frame, const QRectF &extent);

private:
    struct Search {
        std::int64_t frame = 0;
        QList<QRectF> boxes;
    };

    int m_reach;
    std::deque<Search> m_searches;
};
