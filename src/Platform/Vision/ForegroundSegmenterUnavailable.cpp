#include "Platform/Vision/ForegroundSegmenter.h"

// The build found no ONNX Runtime: every segmenter fails to load, and callers report themselves unavailable.

struct ForegroundSegmenter::Private {};

bool ForegroundSegmenter::isSupported()
{
    return false;
}

ForegroundSegmenter::ForegroundSegmenter(const QString &modelPath)
{
    throw VisionError(QStringLiteral("load %1").arg(modelPath), QStringLiteral("this build has no ONNX Runtime"));
}

ForegroundSegmenter::ForegroundSegmenter(ForegroundSegmenter &&other) noexcept = default;
ForegroundSegmenter &ForegroundSegmenter::operator=(ForegroundSegmenter &&other) noexcept = default;
ForegroundSegmenter::~ForegroundSegmenter() = default;

QImage ForegroundSegmenter::mask(const QImage &, const CancelToken &) const
{
    throw VisionError(QStringLiteral("segment"), QStringLiteral("this build has no ONNX Runtime"));
}
