#include "Platform/Vision/ForegroundSegmenter.h"

#include "Platform/Vision/Internal/OrtHandles.h"

#include <QFile>
#include <QFloat16>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// ISNet's input: RGB planes of 1024 × 1024, each value as (v − 128) / 256.
constexpr int kSide = 1024;
constexpr float kMean = 128.0f;
constexpr float kScale = 256.0f;

std::string nameOf(OrtSession *session, size_t index, bool input)
{
    const OrtApi &api = ortApi();
    OrtAllocator *allocator = nullptr;
    ortCheck(api.GetAllocatorWithDefaultOptions(&allocator), QStringLiteral("get the default allocator"));
    char *name = nullptr;
    ortCheck(input ? api.SessionGetInputName(session, index, allocator, &name)
                   : api.SessionGetOutputName(session, index, allocator, &name),
             QStringLiteral("read the model's tensor names"));
    std::string copy(name);
    ortCheck(api.AllocatorFree(allocator, name), QStringLiteral("free a tensor name"));
    return copy;
}

ONNXTensorElementDataType inputType(OrtSession *session)
{
    const OrtApi &api = ortApi();
    OrtTypeInfo *raw = nullptr;
    ortCheck(api.SessionGetInputTypeInfo(session, 0, &raw), QStringLiteral("read the model's input type"));
    const OrtTypeInfoPtr info(raw);
    const OrtTensorTypeAndShapeInfo *tensor = nullptr;
    ortCheck(api.CastTypeInfoToTensorInfo(info.get(), &tensor), QStringLiteral("read the model's input type"));
    ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    ortCheck(api.GetTensorElementType(tensor, &type), QStringLiteral("read the model's input type"));
    return type;
}

// The picture squeezed to the model's square as normalised planes, in the element type the model takes.
template <typename Element>
std::vector<Element> inputPlanes(const QImage &image)
{
    const QImage square = image.convertToFormat(QImage::Format_RGB888)
                              .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const size_t plane = size_t(kSide) * kSide;
    std::vector<Element> planes(3 * plane);
    for (int y = 0; y < kSide; ++y) {
        const uchar *row = square.constScanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const size_t at = size_t(y) * kSide + x;
            for (int channel = 0; channel < 3; ++channel)
                planes[channel * plane + at] = Element((float(row[3 * x + channel]) - kMean) / kScale);
        }
    }
    return planes;
}

} // namespace

struct ForegroundSegmenter::Private {
    OrtEnvPtr env;
    OrtSessionPtr session;
    std::string inputName;
    std::string outputName;
    ONNXTensorElementDataType inputType = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
};

bool ForegroundSegmenter::isSupported()
{
    return true;
}

ForegroundSegmenter::ForegroundSegmenter(const QString &modelPath) : d(std::make_unique<Private>())
{
    const OrtApi &api = ortApi();
    const QString loading = QStringLiteral("load %1").arg(modelPath);
    OrtEnv *env = nullptr;
    ortCheck(api.CreateEnv(ORT_LOGGING_LEVEL_ERROR, "pellovane", &env), loading);
    d->env.reset(env);
    OrtSessionOptions *rawOptions = nullptr;
    ortCheck(api.CreateSessionOptions(&rawOptions), loading);
    const OrtSessionOptionsPtr options(rawOptions);
    ortCheck(api.SetSessionGraphOptimizationLevel(options.get(), ORT_ENABLE_ALL), loading);
    OrtSession *session = nullptr;
    const QByteArray path = QFile::encodeName(modelPath);
    ortCheck(api.CreateSession(d->env.get(), path.constData(), options.get(), &session), loading);
    d->session.reset(session);

    size_t inputs = 0;
    size_t outputs = 0;
    ortCheck(api.SessionGetInputCount(session, &inputs), loading);
    ortCheck(api.SessionGetOutputCount(session, &outputs), loading);
    if (inputs != 1 || outputs < 1)
        throw VisionError(loading, QStringLiteral("the model takes %1 inputs and gives %2 outputs").arg(inputs).arg(outputs));
    d->inputName = nameOf(session, 0, true);
    d->outputName = nameOf(session, 0, false);
    for (size_t index = 0; index < outputs; ++index) {
        if (nameOf(session, index, false) == "output")
            d->outputName = "output";
    }
    d->inputType = inputType(session);
    if (d->inputType != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT && d->inputType != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16)
        throw VisionError(loading, QStringLiteral("the model's input is neither float nor float16"));
}

ForegroundSegmenter::ForegroundSegmenter(ForegroundSegmenter &&other) noexcept = default;
ForegroundSegmenter &ForegroundSegmenter::operator=(ForegroundSegmenter &&other) noexcept = default;
ForegroundSegmenter::~ForegroundSegmenter() = default;

QImage ForegroundSegmenter::mask(const QImage &image, const CancelToken &cancel) const
{
    const OrtApi &api = ortApi();
    const QString operation = QStringLiteral("segment");
    if (image.isNull())
        throw VisionError(operation, QStringLiteral("no picture to segment"));
    cancel.throwIfCancelled();

    const bool half = d->inputType == ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16;
    std::vector<float> floats;
    std::vector<qfloat16> halves;
    void *data = nullptr;
    size_t bytes = 0;
    if (half) {
        halves = inputPlanes<qfloat16>(image);
        data = halves.data();
        bytes = halves.size() * sizeof(qfloat16);
    } else {
        floats = inputPlanes<float>(image);
        data = floats.data();
        bytes = floats.size() * sizeof(float);
    }

    OrtMemoryInfo *rawMemory = nullptr;
    ortCheck(api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &rawMemory), operation);
    const OrtMemoryInfoPtr memory(rawMemory);
    const std::array<int64_t, 4> shape{1, 3, kSide, kSide};
    OrtValue *rawInput = nullptr;
    ortCheck(api.CreateTensorWithDataAsOrtValue(memory.get(), data, bytes, shape.data(), shape.size(), d->inputType,
                                                &rawInput),
             operation);
    const OrtValuePtr input(rawInput);
    OrtRunOptions *rawRun = nullptr;
    ortCheck(api.CreateRunOptions(&rawRun), operation);
    const OrtRunOptionsPtr run(rawRun);

    OrtValue *rawOutput = nullptr;
    OrtStatus *status = nullptr;
    {
        // A run takes seconds: a watcher stops it as soon as the token fires.
        std::jthread watcher([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                if (cancel.waitFor(std::chrono::milliseconds(50))) {
                    if (OrtStatus *status = api.RunOptionsSetTerminate(run.get()))
                        api.ReleaseStatus(status);
                    return;
                }
            }
        });
        const char *inputName = d->inputName.c_str();
        const char *outputName = d->outputName.c_str();
        const OrtValue *inputs[] = {input.get()};
        status = api.Run(d->session.get(), run.get(), &inputName, inputs, 1, &outputName, 1, &rawOutput);
    }
    const OrtValuePtr output(rawOutput);
    if (cancel.isCancelled()) {
        if (status)
            api.ReleaseStatus(status);
        throw Cancelled();
    }
    ortCheck(status, operation);

    OrtTensorTypeAndShapeInfo *rawInfo = nullptr;
    ortCheck(api.GetTensorTypeAndShape(output.get(), &rawInfo), operation);
    const OrtTensorTypeAndShapeInfoPtr info(rawInfo);
    ONNXTensorElementDataType outputType = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    size_t count = 0;
    ortCheck(api.GetTensorElementType(info.get(), &outputType), operation);
    ortCheck(api.GetTensorShapeElementCount(info.get(), &count), operation);
    if (count != size_t(kSide) * kSide)
        throw VisionError(operation, QStringLiteral("the model gave %1 mask values, not %2").arg(count).arg(kSide * kSide));
    void *values = nullptr;
    ortCheck(api.GetTensorMutableData(output.get(), &values), operation);

    QImage square(kSide, kSide, QImage::Format_Grayscale8);
    for (int y = 0; y < kSide; ++y) {
        uchar *row = square.scanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const size_t at = size_t(y) * kSide + x;
            float value = 0;
            if (outputType == ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT16)
                value = float(static_cast<const qfloat16 *>(values)[at]);
            else if (outputType == ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
                value = static_cast<const float *>(values)[at];
            else
                throw VisionError(operation, QStringLiteral("the model's mask is neither float nor float16"));
            row[x] = uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }
    return square.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
