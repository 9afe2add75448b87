#include "Platform/Vision/BlazeFaceDetector.h"

// The build found no ONNX Runtime: every detector fails to load, and callers fall back to the cascades.

struct BlazeFaceDetector::Private {};

bool BlazeFaceDetector::isSupported()
{
    return false;
}

BlazeFaceDetector::BlazeFaceDetector(const QString &nearModel, const QString &)
{
    throw VisionError(QStringLiteral("load %1").arg(nearModel), QStringLiteral("this build has no ONNX Runtime"));
}

BlazeFaceDetector::BlazeFaceDetector(BlazeFaceDetector &&other) noexcept = default;
BlazeFaceDetector &BlazeFaceDetector::operator=(BlazeFaceDetector &&other) noexcept = default;
BlazeFaceDetector::~BlazeFaceDetector() = default;

QList<QRectF> BlazeFaceDetector::detect(const QImage &, Passes) const
{
    throw VisionError(QStringLiteral("find faces"), QStringLiteral("this build has no ONNX Runtime"));
}
