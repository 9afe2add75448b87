#pragma once

#include <QList>
#include <QRectF>

#include <cstdint>
#include <deque>

/// Carries the boxes of a video's searched frames onto the frames between the searches, so that what is
/// searched for only on some frames (small faces) stays covered on all of them. Where a box of one search
/// and the nearest box of the next could be the same face, the frames between get the box on the straight
/// path from one to the other; a box without a partner is held on the frames towards the other search.
/// Held boxes grow on every side by `growthPerFrame` of their larger side for each frame away from the
/// nearer search, so that a face that does not move in a straight line stays inside: missing a face is
/// worse than hiding a little more. Boxes are bottom-up pixels (FaceBlurGeometry). One thread.
class HeldBoxes {
public:
    static constexpr double growthPerFrame = 0.1;

    explicit HeldBoxes(int reach) : m_reach(reach) {}

    /// Records what the search of `frame` found; searches come in increasing order of frame.
    void add(std::int64_t frame, QList<QRectF> boxes);

    /// The boxes held over `frame`, clipped to `extent`, from the searches at or before it and after it
    /// within `reach` frames; frames in increasing order. The caller records the next search after
    /// `frame` first, when there is one. Searches that can no longer reach a later frame are forgotten.
    QList<QRectF> at(std::int64_t frame, const QRectF &extent);

private:
    struct Search {
        std::int64_t frame = 0;
        QList<QRectF> boxes;
    };

    int m_reach;
    std::deque<Search> m_searches;
};
