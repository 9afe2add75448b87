#pragma once

#include "Platform/Vision/VisionError.h"

#include <onnxruntime_c_api.h>

#include <QString>

#include <memory>

/// The ONNX Runtime C API table of the loaded runtime. Throws VisionError when the runtime offers no table
/// for the API version these headers describe (an older library than the headers).
const OrtApi &ortApi();

/// Throws VisionError with `operation` and the runtime's own message when `status` is a failure; releases
/// the status in every case.
void ortCheck(OrtStatus *status, const QString &operation);

/// One owner per ONNX Runtime object, released through the API table.
template <typename T, auto Release>
struct OrtReleaser {
    void operator()(T *object) const
    {
        if (object)
            (ortApi().*Release)(object);
    }
};

using OrtEnvPtr = std::unique_ptr<OrtEnv, OrtReleaser<OrtEnv, &OrtApi::ReleaseEnv>>;
using OrtSessionOptionsPtr =
    std::unique_ptr<OrtSessionOptions, OrtReleaser<OrtSessionOptions, &OrtApi::ReleaseSessionOptions>>;
using OrtSessionPtr = std::unique_ptr<OrtSession, OrtReleaser<OrtSession, &OrtApi::ReleaseSession>>;
using OrtMemoryInfoPtr = std::unique_ptr<OrtMemoryInfo, OrtReleaser<OrtMemoryInfo, &OrtApi::ReleaseMemoryInfo>>;
using OrtValuePtr = std::unique_ptr<OrtValue, OrtReleaser<OrtValue, &OrtApi::ReleaseValue>>;
using OrtRunOptionsPtr = std::unique_ptr<OrtRunOptions, OrtReleaser<OrtRunOptions, &OrtApi::ReleaseRunOptions>>;
using OrtTypeInfoPtr = std::unique_ptr<OrtTypeInfo, OrtReleaser<OrtTypeInfo, &OrtApi::ReleaseTypeInfo>>;
using OrtTensorTypeAndShapeInfoPtr =
    std::unique_ptr<OrtTensorTypeAndShapeInfo,
                    OrtReleaser<OrtTensorTypeAndShapeInfo, &OrtApi::ReleaseTensorTypeAndShapeInfo>>;
