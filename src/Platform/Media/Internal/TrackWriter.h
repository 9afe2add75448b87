#pragma once

// Private to Platform/Media: the shape of every writer of one output stream of an export.

namespace MediaExport {

/// One output stream being produced, stepped in turn with the others so that the file stays interleaved.
/// A writer adds its stream to the muxer when made but writes nothing before its first `step`, which comes
/// after the muxer has written the file's header. One thread at a time; throws MediaError and Cancelled.
class TrackWriter {
public:
    virtual ~TrackWriter() = default;
    /// Does a little work; false once the track has nothing more to give.
    virtual bool step() = 0;
    /// Writes what the encoder still holds.
    virtual void finish() = 0;
    /// How far the output of this track has got, in seconds.
    double position() const { return m_position; }

protected:
    double m_position = 0;
};

} // namespace MediaExport
