#pragma once

#include <QString>

#include <stdexcept>

/// A failure of the media layer, with the file, the stage that failed and the library's own text.
/// Tools catch it and turn it into their `ToolError` sentence; `stage` lets them tell a source that cannot
/// be read from an output that cannot be written.
class MediaError : public std::runtime_error {
public:
    enum class Stage {
        open,   ///< the file could not be opened or is not media
        read,   ///< demuxing, seeking or decoding failed, or the track asked for is missing or unusable
        write,  ///< an output file could not be made or written
        filter, ///< a filter graph (conversion, tone mapping) could not be built or run
    };

    MediaError(Stage stage, QString path, QString operation, QString reason);

    Stage stage() const { return m_stage; }
    const QString &path() const { return m_path; }
    /// What was being done, e.g. "open input", "decode video".
    const QString &operation() const { return m_operation; }
    /// The library's own text (av_strerror) or our explanation.
    const QString &reason() const { return m_reason; }

private:
    Stage m_stage;
    QString m_path;
    QString m_operation;
    QString m_reason;
};
