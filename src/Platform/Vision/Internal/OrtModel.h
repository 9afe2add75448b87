#pragma once

#include "Platform/Vision/Internal/OrtHandles.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

/// One ONNX model loaded into a CPU session of ONNX Runtime, with the names and types of its tensors.
/// `session()` may run on several threads at once (the runtime allows it); the object itself is not copied.
class OrtModel {
public:
    /// How the session spreads one run over the processor's cores. `intraOpThreads` 0 leaves it to the
    /// runtime (one thread per core); 1 keeps each run on the calling thread, for callers that run many
    /// small runs side by side themselves.
    struct Threads {
        int intraOpThreads = 0;
    };

    /// Loads the model file at `path`. Throws VisionError ("load <path>") with the runtime's own message
    /// when the runtime or the file fails.
    OrtModel(const QString &path, Threads threads);
    OrtModel(OrtModel &&other) noexcept = default;
    OrtModel &operator=(OrtModel &&other) noexcept = default;

    OrtSession *session() const { return m_session.get(); }
    const std::vector<std::string> &inputNames() const { return m_inputNames; }
    const std::vector<std::string> &outputNames() const { return m_outputNames; }
    /// The element type and the dimensions of input `index` (a free dimension reads -1).
    ONNXTensorElementDataType inputType(size_t index) const;
    std::vector<int64_t> inputShape(size_t index) const;

    /// What the model file is called in error messages.
    const QString &path() const { return m_path; }

private:
    /// The type information of input `index`, which owns what `tensor` is pointed at.
    OrtTypeInfoPtr inputInfo(size_t index, const OrtTensorTypeAndShapeInfo *&tensor) const;

    QString m_path;
    OrtEnvPtr m_env;
    OrtSessionPtr m_session;
    std::vector<std::string> m_inputNames;
    std::vector<std::string> m_outputNames;
};

/// A tensor over `bytes` of caller-owned memory at `data` (which must outlive it), on the CPU.
OrtValuePtr cpuTensor(void *data, size_t bytes, const std::vector<int64_t> &shape, ONNXTensorElementDataType type,
                      const QString &operation);

/// The element count of a run's output tensor, and its data as floats. Throws VisionError when the tensor
/// holds anything but 32-bit floats.
size_t tensorElementCount(const OrtValue *value, const QString &operation);
const float *floatData(const OrtValue *value, const QString &operation);
