#pragma once

// Private to Platform/Media: what one output track of an export is made of.

#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaTrack.h"

#include <QList>
#include <QTransform>

namespace MediaExport {

/// One output track: its kind, the pieces it is made of and its display matrix. Plain value.
struct PlannedTrack {
    TrackKind kind = TrackKind::video;
    QList<CompositionSegment> segments;
    QTransform transform;
};

} // namespace MediaExport
