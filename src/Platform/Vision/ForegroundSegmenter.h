#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/VisionError.h"

#include <QImage>
#include <QString>

#include <memory>

/// Separates the foreground of a photo from its background with the ISNet model on ONNX Runtime's CPU
/// provider. Loading a model takes seconds and about 2 GB, so one segmenter serves a whole batch. `mask`
/// may run on any thread, also on several at once (the runtime's sessions allow it). Move-only.
class ForegroundSegmenter {
public:
    /// Whether this build carries ONNX Runtime; without it no segmenter can be made.
    static bool isSupported();

    /// Loads the model file at `modelPath`. Throws VisionError when the runtime is missing or the model
    /// cannot be loaded (the runtime's own message as detail).
    explicit ForegroundSegmenter(const QString &modelPath);
    ForegroundSegmenter(ForegroundSegmenter &&other) noexcept;
    ForegroundSegmenter &operator=(ForegroundSegmenter &&other) noexcept;
    ~ForegroundSegmenter();

    /// The foreground mask of `image`: an 8-bit grey picture of the image's size, 255 where the model sees
    /// foreground and 0 where it sees background, soft in between. The model looks at the picture squeezed
    /// to 1024 × 1024; its mask is stretched back. Throws VisionError when the model fails, Cancelled when
    /// `cancel` fires (the run is stopped).
    QImage mask(const QImage &image, const CancelToken &cancel) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
