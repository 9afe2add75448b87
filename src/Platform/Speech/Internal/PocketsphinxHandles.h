#pragma once

// One owner per pocketsphinx object. Internal to Platform/Speech: include only from .cpp files of this layer.

#include <pocketsphinx.h>

#include <memory>

namespace Pocketsphinx {

struct ConfigFree {
    void operator()(cmd_ln_t *config) const { cmd_ln_free_r(config); }
};
/// A decoder configuration (the decoder keeps its own reference while it lives).
using ConfigPtr = std::unique_ptr<cmd_ln_t, ConfigFree>;

struct DecoderFree {
    void operator()(ps_decoder_t *decoder) const { ps_free(decoder); }
};
using DecoderPtr = std::unique_ptr<ps_decoder_t, DecoderFree>;

struct SegmentFree {
    void operator()(ps_seg_t *segment) const { ps_seg_free(segment); }
};
/// A word-segmentation iterator. Advance with `advance`: the library frees the iterator itself when it
/// steps past the last segment, so the owner must let go of it first.
using SegmentPtr = std::unique_ptr<ps_seg_t, SegmentFree>;

inline void advance(SegmentPtr &segment)
{
    segment.reset(ps_seg_next(segment.release()));
}

} // namespace Pocketsphinx
