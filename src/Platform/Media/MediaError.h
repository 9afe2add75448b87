#pragma once

#include "Platform/Core/Error.h"

/// A failure of the media layer, with the file, the stage that failed and the library's own text.
/// Tools catch it and turn it into their `ToolError` sentence; `mediaStage` lets them tell a source that
/// cannot be read from an output that cannot be written.
class MediaError : public Error {
public:
    enum class Stage {
        open,   ///< the file could not be opened or is not media
        read,   ///< demuxing, seeking or decoding failed, or the track asked for is missing or unusable
        write,  ///< an output file could not be made or written
        filter, ///< a filter graph (conversion, tone mapping) could not be built or run
    };

    /// `errorNumber`: the system's error number where the system refused (a write into a full disk), else 0.
    MediaError(Stage stage, QString path, QString operation, QString reason, int errorNumber = 0);

    Stage mediaStage() const { return m_mediaStage; }

private:
    Stage m_mediaStage;
};
