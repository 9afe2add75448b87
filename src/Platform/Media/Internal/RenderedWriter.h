#pragma once

// Private to Platform/Media: a writer of ComposedTrackWriters.h seen as a TrackWriter.

#include "Platform/Media/Internal/TrackWriter.h"

#include <utility>

namespace MediaExport {

/// Wraps `Writer` (ComposedVideoTrackWriter or MixedAudioTrackWriter), made from the constructor's
/// arguments, so that the export steps it like any other track.
template <typename Writer>
class RenderedWriter final : public TrackWriter {
public:
    template <typename... Args>
    explicit RenderedWriter(Args &&...args) : m_writer(std::forward<Args>(args)...)
    {
    }
    bool step() override
    {
        const bool more = m_writer.step();
        m_position = m_writer.position();
        return more;
    }
    void finish() override { m_writer.finish(); }

private:
    Writer m_writer;
};

} // namespace MediaExport
