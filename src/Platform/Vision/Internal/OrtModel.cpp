/*
 * Loads a model into an ONNX Runtime session and moves data in and out of tensors. The constructor
 * builds environment, options and session in that order, then reads the input and output names.
 * The free functions wrap a caller's buffer as a tensor and read a tensor's contents back. Runtime
 * calls go through `ortCheck`, so a failure surfaces as a VisionError naming the operation, and
 * each new object passes to an owner once its call has succeeded.
 */
#include "Platform/Vision/Internal/OrtModel.h"

#include <QFile>

namespace {

std::string nameOf(OrtSession *session, size_t index, bool input, const QString &operation)
{
    const OrtApi &api = ortApi();
    OrtAllocator *allocator = nullptr;
    ortCheck(api.GetAllocatorWithDefaultOptions(&allocator), operation);
    char *name = nullptr;
    ortCheck(input ? api.SessionGetInputName(session, index, allocator, &name)
                   : api.SessionGetOutputName(session, index, allocator, &name),
             operation);
    // The runtime allocated the name, so it is copied and then given back to the same allocator.
    std::string copy(name);
    ortCheck(api.AllocatorFree(allocator, name), operation);
    return copy;
}

// The runtime creates a new description for each call, which the caller owns. Used as a temporary,
// it lives until the end of the full expression, long enough for the call it is passed to.
OrtTensorTypeAndShapeInfoPtr shapeInfo(const OrtValue *value, const QString &operation)
{
    OrtTensorTypeAndShapeInfo *raw = nullptr;
    ortCheck(ortApi().GetTensorTypeAndShape(value, &raw), operation);
    return OrtTensorTypeAndShapeInfoPtr(raw);
}

} // namespace

OrtModel::OrtModel(const QString &path, Threads threads) : m_path(path)
{
    const OrtApi &api = ortApi();
    const QString loading = QStringLiteral("load %1").arg(path);
    OrtEnv *env = nullptr;
    ortCheck(api.CreateEnv(ORT_LOGGING_LEVEL_ERROR, "pellovane", &env), loading);
    m_env.reset(env);
    OrtSessionOptions *rawOptions = nullptr;
    ortCheck(api.CreateSessionOptions(&rawOptions), loading);
    // Needed only until the session exists; the owner frees the options at the end of the
    // constructor, or earlier when a call below throws.
    const OrtSessionOptionsPtr options(rawOptions);
    ortCheck(api.SetSessionGraphOptimizationLevel(options.get(), ORT_ENABLE_ALL), loading);
    // Zero or less leaves both thread counts at the runtime's defaults.
    if (threads.intraOpThreads > 0) {
        ortCheck(api.SetIntraOpNumThreads(options.get(), threads.intraOpThreads), loading);
        ortCheck(api.SetInterOpNumThreads(options.get(), 1), loading);
    }
    OrtSession *session = nullptr;
    // Held in a variable so that the pointer passed to CreateSession stays valid during the call.
    const QByteArray file = QFile::encodeName(path);
    ortCheck(api.CreateSession(m_env.get(), file.constData(), options.get(), &session), loading);
    m_session.reset(session);

    size_t inputs = 0;
    size_t outputs = 0;
    ortCheck(api.SessionGetInputCount(session, &inputs), loading);
    ortCheck(api.SessionGetOutputCount(session, &outputs), loading);
    // Names are stored in the model's order, so a position in the list is the index the runtime
    // uses.
    for (size_t index = 0; index < inputs; ++index)
        m_inputNames.push_back(nameOf(session, index, true, loading));
    for (size_t index = 0; index < outputs; ++index)
        m_outputNames.push_back(nameOf(session, index, false, loading));
}

// `tensor` is set to a view inside the returned object and dangles once that is released, so
// callers must hold on to the result for as long as they read `tensor`.
OrtTypeInfoPtr OrtModel::inputInfo(size_t index, const OrtTensorTypeAndShapeInfo *&tensor) const
{
    const OrtApi &api = ortApi();
    const QString operation = QStringLiteral("read the inputs of %1").arg(m_path);
    OrtTypeInfo *raw = nullptr;
    ortCheck(api.SessionGetInputTypeInfo(m_session.get(), index, &raw), operation);
    OrtTypeInfoPtr info(raw);
    ortCheck(api.CastTypeInfoToTensorInfo(info.get(), &tensor), operation);
    return info;
}

ONNXTensorElementDataType OrtModel::inputType(size_t index) const
{
    const OrtTensorTypeAndShapeInfo *tensor = nullptr;
    // `info` looks idle but keeps `tensor` alive.
    const OrtTypeInfoPtr info = inputInfo(index, tensor);
    ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    ortCheck(ortApi().GetTensorElementType(tensor, &type), QStringLiteral("read the input type of %1").arg(m_path));
    return type;
}

std::vector<int64_t> OrtModel::inputShape(size_t index) const
{
    const OrtApi &api = ortApi();
    const QString operation = QStringLiteral("read the input shape of %1").arg(m_path);
    const OrtTensorTypeAndShapeInfo *tensor = nullptr;
    const OrtTypeInfoPtr info = inputInfo(index, tensor);
    // The count comes first, to size the buffer that the second call fills. A dimension the model
    // leaves open is reported as -1.
    size_t count = 0;
    ortCheck(api.GetDimensionsCount(tensor, &count), operation);
    std::vector<int64_t> dimensions(count);
    ortCheck(api.GetDimensions(tensor, dimensions.data(), count), operation);
    return dimensions;
}

// The tensor borrows `data` without copying it, so the buffer must outlive the tensor. `bytes` is
// a size in bytes, not elements: floats of shape 1 × 3 × 1024 × 1024 need 3,145,728 × 4 =
// 12,582,912.
OrtValuePtr cpuTensor(void *data, size_t bytes, const std::vector<int64_t> &shape, ONNXTensorElementDataType type,
                      const QString &operation)
{
    const OrtApi &api = ortApi();
    OrtMemoryInfo *rawMemory = nullptr;
    ortCheck(api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &rawMemory), operation);
    const OrtMemoryInfoPtr memory(rawMemory);
    OrtValue *value = nullptr;
    ortCheck(api.CreateTensorWithDataAsOrtValue(memory.get(), data, bytes, shape.data(), shape.size(), type, &value),
             operation);
    return OrtValuePtr(value);
}

// The product of all dimensions: 1 × 896 × 16 gives 14,336.
size_t tensorElementCount(const OrtValue *value, const QString &operation)
{
    size_t count = 0;
    ortCheck(ortApi().GetTensorShapeElementCount(shapeInfo(value, operation).get(), &count), operation);
    return count;
}

const float *floatData(const OrtValue *value, const QString &operation)
{
    ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    ortCheck(ortApi().GetTensorElementType(shapeInfo(value, operation).get(), &type), operation);
    // Checked before the cast below, which would otherwise read other element types as floats.
    if (type != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
        throw VisionError(operation, QStringLiteral("the model's output is not made of 32-bit floats"));
    void *data = nullptr;
    // The call wants a non-const value, but the data is handed out as const. The pointer refers to
    // memory of `value` and is valid only while that lives.
    ortCheck(ortApi().GetTensorMutableData(const_cast<OrtValue *>(value), &data), operation);
    return static_cast<const float *>(data);
}
