#pragma once

#include "Engine/Job.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include <QString>

#include <functional>
#include <memory>

class CancelToken;
class RegionDetectors;

/// Hides faces, heads and number plates in every frame of a video and writes a new MPEG-4 file: frames are
/// decoded, turned upright, searched (one whole-frame pass per detector; faces and bodies on a copy at most
/// 960 pixels on its long side, plates at full size), filtered and encoded as H.264; AAC-LC sound is copied
/// as stored, any other sound is encoded as AAC. Faces are searched on every frame. Upper bodies are
/// searched on every `bodyFrameInterval`-th frame and plates read on every `plateFrameInterval`-th frame,
/// their boxes held until the next search, since the body cascade costs several times a face search and
/// reading text many times more. Frames are searched on worker threads, one per core, several frames at
/// once, while this thread decodes and encodes them in order. Stateless; any worker thread.
namespace VideoBlurrer {

inline constexpr int bodyFrameInterval = 3;
inline constexpr int plateFrameInterval = 6;

/// Makes the detectors a run uses (the tests hand in scripted ones).
using DetectorFactory = std::function<std::unique_ptr<RegionDetectors>(const BlurFacesOptions &)>;

/// Writes the blurred movie to `outputPath` (an old file there is removed first); scratch files go beside
/// it and are removed. Throws ToolError "This file has no video to blur.", "Pellovane couldn't read this
/// video." (with the media layer's error), "Couldn't set up the blur export." (also when the detectors
/// cannot be loaded), "Couldn't finish the blurred video." (with the cause); Cancelled.
void blur(const QString &sourcePath, const QString &outputPath, const BlurFacesOptions &options,
          const ProgressCallback &progress, const CancelToken &cancel, const DetectorFactory &detectors = {});

} // namespace VideoBlurrer
