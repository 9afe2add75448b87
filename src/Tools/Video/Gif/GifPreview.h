#pragma once

#include "Platform/Core/PrivateTemporaryFile.h"
#include "Tools/Video/Gif/GifPlanner.h"

#include <QString>

class CancelToken;

/// The GIF tool's live preview: the plan narrowed to at most 360 pixels wide, written into a temporary file
/// "pellovane-gif-preview-<UUID>.gif" that only this user can read (mode 0600) and that is removed when the
/// preview goes away — also when making it fails or is cancelled. One owner; made on a worker thread.
class GifPreview {
public:
    static constexpr int maximumWidth = 360;

    /// Writes the preview of `plan` for `sourcePath`. Throws what `VideoGifWriter::write` throws, and Error
    /// when the temporary file cannot be made; nothing is left behind then.
    GifPreview(const QString &sourcePath, const GifPlan &plan, const CancelToken &cancel);

    const QString &path() const { return m_file.path(); }

    /// `plan` no wider than `maximumWidth`, its height narrowed in proportion (made even).
    static GifPlan narrowed(const GifPlan &plan);

private:
    PrivateTemporaryFile m_file;
};
