#pragma once

#include "Engine/Job.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include <QString>

#include <functional>
#include <memory>

class CancelToken;
class RegionDetectors;

/// Hides faces, heads and number plates in every frame of a video and writes a new MPEG-4 file: frames are
/// decoded, turned upright, searched (faces and bodies on a copy at most 960 pixels on its long side,
/// plates at full size), filtered and encoded as H.264; AAC-LC sound is copied as stored, any other sound
/// is encoded as AAC. Every frame gets the detectors' quick look for faces. Every `closeSearchInterval`-th
/// frame is also searched closely, for small faces and upper bodies, which cost several times the quick
/// look: the small faces are held on the frames around the search, grown for movement and carried along
/// the way from one search to the next (HeldBoxes); the heads of the bodies, large and slow to move
/// against their size, are held as they are until the next search (grown, their blur would cost more
/// than the searches saved). Plates are read on every `plateFrameInterval`-th frame, reading text
/// costing many times more, and held until the next reading. Frames are searched on
/// worker threads, one per core, several frames at once, while this thread decodes and encodes them in
/// order; a frame is encoded once the close search after it is known. Stateless; any worker thread.
namespace VideoBlurrer {

inline constexpr int closeSearchInterval = 6;
inline constexpr int bodyFrameInterval = closeSearchInterval;
inline constexpr int plateFrameInterval = 6;
/// How many frames away from its search a box is held: up to the next search.
inline constexpr int holdFrames = closeSearchInterval;

/// Makes the detectors a run uses (the tests hand in scripted ones).
using DetectorFactory = std::function<std::unique_ptr<RegionDetectors>(const BlurFacesOptions &)>;

/// Writes the blurred movie to `outputPath` (an old file there is removed first); scratch files go beside
/// it and are removed. Throws ToolError "This file has no video to blur.", "Pellovane couldn't read this
/// video." (with the media layer's error), "Couldn't set up the blur export." (also when the detectors
/// cannot be loaded), "Couldn't finish the blurred video." (with the cause); Cancelled.
void blur(const QString &sourcePath, const QString &outputPath, const BlurFacesOptions &options,
          const ProgressCallback &progress, const CancelToken &cancel, const DetectorFactory &detectors = {});

} // namespace VideoBlurrer
