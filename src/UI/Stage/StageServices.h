#pragma once

class ThumbnailCache;
class WaveformCache;

namespace pv {
class Desktop;
} // namespace pv

/// What the stage views use of the application's services. None is owned; each must outlive the views.
struct StageServices {
    pv::Desktop &desktop;
    ThumbnailCache &thumbnails;
    WaveformCache &waveforms;
};
