/*
 * Checks the arithmetic of composition tracks and of the transform that sets a rotated picture
 * upright. A track is a row of segments, each of which ties a span of output time to a span of a
 * source. The tests insert or scale ranges and compare the resulting layout with a table of
 * numbers. The rotation test runs one body over a list of turns and mirrorings. No media is
 * opened, so the file names are mere labels.
 */
#include "Platform/Media/Composition.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

MediaTrack videoTrack(int index = 0)
{
    MediaTrack track;
    track.index = index;
    track.kind = TrackKind::video;
    return track;
}

MediaTime at(double seconds)
{
    return CompositionTime::fromSeconds(seconds);
}

/// (output start, output end, source start, source end) of every segment, in seconds.
std::vector<std::array<double, 4>> layout(const CompositionTrack &track)
{
    std::vector<std::array<double, 4>> result;
    // The values are compared as exact doubles, which works because the tests keep to whole
    // seconds.
    for (const CompositionSegment &segment : track.segments())
        result.push_back({segment.outputStart.seconds(), segment.outputEnd().seconds(),
                          segment.sourceRange.start.seconds(), segment.sourceRange.end().seconds()});
    return result;
}

TEST(Composition, RangesInsertedAtTheCursorFollowOneAnother)
{
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    ASSERT_TRUE(track);
    // The range is given as start and end, not as start and length: 2 to 5 takes 3 s of source, so
    // the next insertion at 3 s joins on without a gap.
    track->insertTimeRange(CompositionTime::range(2, 5), QStringLiteral("/a.mp4"), videoTrack(), at(0));
    track->insertTimeRange(CompositionTime::range(8, 9), QStringLiteral("/a.mp4"), videoTrack(), at(3));
    EXPECT_EQ(layout(*track), (std::vector<std::array<double, 4>>{{0, 3, 2, 5}, {3, 4, 8, 9}}));
    EXPECT_DOUBLE_EQ(composition.duration().seconds(), 4);
}

TEST(Composition, InsertingInsideASegmentSplitsItAndMovesTheRestLater)
{
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 4), QStringLiteral("/a.mp4"), videoTrack(), at(0));
    // The cut at 1 s leaves source 0 to 1 in place. The new second goes in, and the remainder,
    // source 1 to 4, moves from output 1 to output 2 and now ends at 5.
    track->insertTimeRange(CompositionTime::range(10, 11), QStringLiteral("/b.mp4"), videoTrack(), at(1));
    EXPECT_EQ(layout(*track),
              (std::vector<std::array<double, 4>>{{0, 1, 0, 1}, {1, 2, 10, 11}, {2, 5, 1, 4}}));
    EXPECT_EQ(track->segments().at(1).sourcePath, QStringLiteral("/b.mp4"));
}

TEST(Composition, ScalingATrackChangesItsLengthAndKeepsItsSource)
{
    Composition composition;
    CompositionTrack *track = composition.addTrack(TrackKind::video);
    track->insertTimeRange(CompositionTime::range(0, 6), QStringLiteral("/a.mp4"), videoTrack(), at(0));
    track->scaleTimeRange(track->timeRange(), at(3)); // twice as fast
    EXPECT_EQ(layout(*track), (std::vector<std::array<double, 4>>{{0, 3, 0, 6}}));
    // The scale is output length over source length, 3 / 6, so a value below 1 means faster
    // playback.
    EXPECT_DOUBLE_EQ(track->segments().first().scale(), 0.5);

    // Scaling the middle of a segment splits it; what follows moves by the change.
    track->scaleTimeRange(CompositionTime::range(1, 2), at(4));
    // Output 1 to 2 held source 2 to 4 at double speed and now lasts 4 s. The tail keeps its speed
    // and its source 4 to 6 and moves 3 s later, from 2 to 5.
    EXPECT_EQ(layout(*track), (std::vector<std::array<double, 4>>{{0, 1, 0, 2}, {1, 5, 2, 4}, {5, 6, 4, 6}}));
    EXPECT_DOUBLE_EQ(composition.duration().seconds(), 6);
}

TEST(Composition, RefusesEmptyRangesAndTracksOfAnotherKind)
{
    Composition composition;
    // A kind that can't be composed gives a null pointer and not an exception, so callers have to
    // check the result.
    EXPECT_EQ(composition.addTrack(TrackKind::subtitle), nullptr);
    CompositionTrack *track = composition.addTrack(TrackKind::audio);
    EXPECT_THROW(track->insertTimeRange(CompositionTime::range(1, 1), QStringLiteral("/a"), MediaTrack{}, at(0)),
                 std::invalid_argument);
    EXPECT_THROW(track->insertTimeRange(CompositionTime::range(0, 1), QStringLiteral("/a"), videoTrack(), at(0)),
                 std::invalid_argument);
    // The refused insertions must leave the track as it was.
    EXPECT_TRUE(track->segments().isEmpty());
    // IDs are handed out in one sequence across track kinds, and the failed calls in between used
    // none up.
    EXPECT_EQ(composition.addTrack(TrackKind::video)->trackID(), track->trackID() + 1);
}

struct RotationCase {
    int degrees;
    bool mirrored;
    // Where the stored picture's top left corner lands once the picture is shown; it tells turns
    // apart that have the same outer size.
    QPointF topLeftGoesTo;
};

class RotationTransform : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTransform, MapsTheStoredPictureUprightAtTheOrigin)
{
    const QSize coded(1920, 1080);
    const QTransform transform = transformForRotation(GetParam().degrees, GetParam().mirrored, coded);
    // The bounding box must start at the origin, so that callers can go on to scale and shift
    // without correcting for the turn.
    const QRectF shown = transform.mapRect(QRectF(QPointF(0, 0), QSizeF(coded)));
    EXPECT_EQ(shown.topLeft(), QPointF(0, 0));
    const bool quarter = GetParam().degrees % 180 != 0;
    EXPECT_EQ(shown.size(), quarter ? QSizeF(1080, 1920) : QSizeF(1920, 1080));
    EXPECT_EQ(transform.map(QPointF(0, 0)), GetParam().topLeftGoesTo);
}

// A quarter turn is clockwise: the corner goes to the top right, (1080, 0). Mirroring swaps left
// and right before the turn: with 90 degrees the corner first goes to (1920, 0) and then to (1080,
// 1920).
INSTANTIATE_TEST_SUITE_P(Turns, RotationTransform,
                         ::testing::Values(RotationCase{0, false, {0, 0}}, RotationCase{90, false, {1080, 0}},
                                           RotationCase{180, false, {1920, 1080}}, RotationCase{270, false, {0, 1920}},
                                           RotationCase{0, true, {1920, 0}}, RotationCase{90, true, {1080, 1920}}));

} // namespace
