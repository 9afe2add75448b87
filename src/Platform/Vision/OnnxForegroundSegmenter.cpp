/*
 * Produces a greyscale foreground mask of a picture by running an ISNet model through ONNX
 * Runtime. The constructor settles once which output carries the mask and which element type the
 * input has, and rejects a model that does not fit. Each call of mask() then squeezes the picture
 * to the model's square, lays a tensor over the resulting planes, runs the session while a second
 * thread watches the cancel token, and stretches the result back to the picture's size. The
 * buffers, options and results of a run are locals, so mask() changes nothing in Private.
 */
#include "Platform/Vision/ForegroundSegmenter.h"

#include "Platform/Vision/Internal/OrtModel.h"

#include <QFloat16>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// ISNet's input: RGB planes of 1024 × 1024, each value as (v − 128) / 256.
constexpr int kSide = 1024;
// With the scale below, a byte of 0 becomes -0.5, 128 becomes 0 and 255 becomes about 0.496.
constexpr float kMean = 128.0f;
constexpr float kScale = 256.0f;

// The picture squeezed to the model's square as normalised planes, in the element type the model takes.
template <typename Element>
std::vector<Element> inputPlanes(const QImage &image)
{
    // RGB888 guarantees three bytes per pixel for the indexing below. The aspect ratio may be
    // dropped because mask() stretches the result back by the same proportions.
    const QImage square = image.convertToFormat(QImage::Format_RGB888)
                              .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const size_t plane = size_t(kSide) * kSide;
    // The planes lie one after another, not interleaved: green of the pixel x = 2, y = 1 has at =
    // 1026 and lands at 1048576 + 1026 = 1049602.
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
    explicit Private(const QString &modelPath) : model(modelPath, {}) {}

    OrtModel model;
    // Stays 0 when no output bears that name, so a model with other names is read from its first
    // output.
    size_t output = 0; // the mask: the output named "output", else the first
    ONNXTensorElementDataType inputType = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
};

bool ForegroundSegmenter::isSupported()
{
    return true;
}

ForegroundSegmenter::ForegroundSegmenter(const QString &modelPath) : d(std::make_unique<Private>(modelPath))
{
    const QString loading = QStringLiteral("load %1").arg(modelPath);
    const OrtModel &model = d->model;
    if (model.inputNames().size() != 1 || model.outputNames().empty())
        throw VisionError(loading, QStringLiteral("the model takes %1 inputs and gives %2 outputs")
                                       .arg(model.inputNames().size())
                                       .arg(model.outputNames().size()));
    // The model has at least one output by now, so the fallback index 0 is valid.
    const auto named = std::find(model.outputNames().cbegin(), model.outputNames().cend(), "output");
    if (named != model.outputNames().cend())
        d->output = size_t(named - model.outputNames().cbegin());
    // mask() picks its buffer type from this alone, so other types have to be refused here.
    d->inputType = model.inputType(0);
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
    // Both vectors live at function scope because the tensor only points into the filled one,
    // which must stay alive and unresized until the run is over.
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

    const OrtValuePtr input = cpuTensor(data, bytes, {1, 3, kSide, kSide}, d->inputType, operation);
    // The options carry the terminate flag. Each call has its own, so cancelling one run leaves
    // others on the same session alone.
    OrtRunOptions *rawRun = nullptr;
    ortCheck(api.CreateRunOptions(&rawRun), operation);
    const OrtRunOptionsPtr run(rawRun);

    OrtValue *rawOutput = nullptr;
    // Kept unchecked until the watcher has ended, so that a cancelled run can be told from a
    // failed one.
    OrtStatus *status = nullptr;
    {
        // A run takes seconds: a watcher stops it as soon as the token fires.
        std::jthread watcher([&](std::stop_token stop) {
            // Leaving the block requests a stop and joins the watcher, which sees the request
            // between two waits of 50 ms. It therefore never outlives the run options it refers
            // to.
            while (!stop.stop_requested()) {
                if (cancel.waitFor(std::chrono::milliseconds(50))) {
                    // A failure to set the flag is dropped: the run then goes on to its end, and
                    // the check after it still reports the cancellation.
                    if (OrtStatus *status = api.RunOptionsSetTerminate(run.get()))
                        api.ReleaseStatus(status);
                    return;
                }
            }
        });
        const char *inputName = d->model.inputNames().front().c_str();
        const char *outputName = d->model.outputNames()[d->output].c_str();
        const OrtValue *inputs[] = {input.get()};
        status = api.Run(d->model.session(), run.get(), &inputName, inputs, 1, &outputName, 1, &rawOutput);
    }
    // Owned before any check, so the tensor is freed on the throwing paths too.
    const OrtValuePtr output(rawOutput);
    // Tested before the status, since a terminated run also returns an error. A run that finished
    // just before the token fired counts as cancelled as well.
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
    // Compares the element count and not the shape, so leading dimensions of 1 are accepted. It
    // also keeps the indexing below within the tensor.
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
            // Values outside 0 to 1 are clamped first, as the cast to a byte would wrap them; 0.5
            // gives 127.5 and is stored as 128.
            row[x] = uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }
    return square.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
