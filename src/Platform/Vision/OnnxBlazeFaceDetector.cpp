#include "Platform/Vision/BlazeFaceDetector.h"

#include "Platform/Vision/Internal/BlazeFaceDecoding.h"
#include "Platform/Vision/Internal/OrtModel.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

/// The score from which a detection counts. MediaPipe keeps 0.5 for one pass over a picture; with a dozen
/// tiles a picture that low a threshold finds faces in shirt stripes and blurred crowds, while real faces,
/// also turned and small ones, score 0.8 and more (the detector's own package keeps 0.75 too).
constexpr float kMinScore = 0.75f;
/// Detections overlapping by more than this (intersection over union) are one face, as in MediaPipe.
constexpr double kSameFace = 0.3;
/// The far model still scores faces of about this many pixels of its 256-pixel square above 0.8.
constexpr int kSmallestFarFace = 14;

/// One BlazeFace model: its session, its square side, and the names of its four outputs.
class FaceModel {
public:
    explicit FaceModel(const QString &path) : m_model(path, OrtModel::Threads{1})
    {
        const QString loading = QStringLiteral("load %1").arg(path);
        const std::vector<int64_t> shape = m_model.inputShape(0);
        if (m_model.inputNames().size() != 1 || m_model.outputNames().size() != 4 || shape.size() != 4 ||
            shape[1] != shape[2] || shape[1] < 16 || shape[3] != 3 ||
            m_model.inputType(0) != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
            throw VisionError(loading, QStringLiteral("the model is not shaped as BlazeFace (one NHWC float picture "
                                                      "in, scores and boxes of two anchor grids out)"));
        m_side = int(shape[1]);
        for (const std::string &name : m_model.outputNames())
            m_outputNames.push_back(name.c_str());
    }

    FaceModel(const FaceModel &) = delete; // the output names point into the session's own
    FaceModel &operator=(const FaceModel &) = delete;

    int side() const { return m_side; }

    /// Appends what the model finds in `picture` (any size; letterboxed here) as boxes in `picture`'s own
    /// pixels (y downwards) moved by `origin`.
    void run(const QImage &picture, QPointF origin, std::vector<BlazeFace::Detection> &into) const
    {
        const QString operation = QStringLiteral("find faces");
        const BlazeFace::Letterbox letterbox = BlazeFace::Letterbox::fit(picture.size(), m_side);
        if (letterbox.scaled.isEmpty())
            return;
        std::vector<float> input = inputOf(picture, letterbox);
        const OrtValuePtr tensor =
            cpuTensor(input.data(), input.size() * sizeof(float), {1, m_side, m_side, 3},
                      ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, operation);
        const char *inputName = m_model.inputNames().front().c_str();
        const OrtValue *inputs[] = {tensor.get()};
        std::array<OrtValue *, 4> raw{};
        ortCheck(ortApi().Run(m_model.session(), nullptr, &inputName, inputs, 1, m_outputNames.data(), raw.size(),
                              raw.data()),
                 operation);
        std::array<OrtValuePtr, 4> outputs;
        for (size_t at = 0; at < raw.size(); ++at)
            outputs[at].reset(raw[at]);

        // The outputs are told apart by their sizes: scores and boxes of the 512 and of the 384 anchors.
        const float *scores[2] = {nullptr, nullptr};
        const float *boxes[2] = {nullptr, nullptr};
        for (const OrtValuePtr &output : outputs) {
            const size_t count = tensorElementCount(output.get(), operation);
            const float *data = floatData(output.get(), operation);
            if (count == size_t(BlazeFace::kFirstGridAnchors))
                scores[0] = data;
            else if (count == size_t(BlazeFace::kSecondGridAnchors))
                scores[1] = data;
            else if (count == size_t(BlazeFace::kFirstGridAnchors) * BlazeFace::kValuesPerAnchor)
                boxes[0] = data;
            else if (count == size_t(BlazeFace::kSecondGridAnchors) * BlazeFace::kValuesPerAnchor)
                boxes[1] = data;
        }
        if (!scores[0] || !scores[1] || !boxes[0] || !boxes[1])
            throw VisionError(operation, QStringLiteral("%1 gave outputs of unexpected sizes").arg(m_model.path()));

        std::vector<BlazeFace::Detection> found;
        BlazeFace::decode(scores[0], boxes[0], BlazeFace::kFirstGridAnchors, 0, m_side, kMinScore, found);
        BlazeFace::decode(scores[1], boxes[1], BlazeFace::kSecondGridAnchors, BlazeFace::kFirstGridAnchors, m_side,
                          kMinScore, found);
        for (BlazeFace::Detection &detection : found) {
            const QRectF box = letterbox.toPicture(detection.box);
            if (!box.isEmpty())
                into.push_back({box.translated(origin), detection.score});
        }
    }

private:
    // The picture scaled into the square, centred on black, as RGB values from −1 to 1 in NHWC order.
    static std::vector<float> inputOf(const QImage &picture, const BlazeFace::Letterbox &letterbox)
    {
        const int side = letterbox.side;
        QImage square(side, side, QImage::Format_RGB888);
        square.fill(Qt::black);
        {
            QPainter painter(&square);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(letterbox.offset, letterbox.scaled),
                              picture.scaled(letterbox.scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        std::vector<float> values(size_t(side) * side * 3);
        float *out = values.data();
        for (int y = 0; y < side; ++y) {
            const uchar *row = square.constScanLine(y);
            for (int x = 0; x < side * 3; ++x)
                *out++ = float(row[x]) / 127.5f - 1.0f;
        }
        return values;
    }

    OrtModel m_model;
    int m_side = 0;
    std::vector<const char *> m_outputNames; // point into m_model's names, which never change
};

/// A picture's bounding box in its own pixels (y downwards) as one normalised to it with y upwards.
QRectF normalisedBottomUp(const QRectF &r, QSize size)
{
    return QRectF(r.x() / size.width(), (size.height() - r.y() - r.height()) / size.height(), r.width() / size.width(),
                  r.height() / size.height());
}

} // namespace

struct BlazeFaceDetector::Private {
    Private(const QString &nearPath, const QString &farPath) : nearModel(nearPath), farModel(farPath) {}

    FaceModel nearModel;
    FaceModel farModel;
};

bool BlazeFaceDetector::isSupported()
{
    return true;
}

BlazeFaceDetector::BlazeFaceDetector(const QString &nearModel, const QString &farModel)
    : d(std::make_unique<Private>(nearModel, farModel))
{
}

BlazeFaceDetector::BlazeFaceDetector(BlazeFaceDetector &&other) noexcept = default;
BlazeFaceDetector &BlazeFaceDetector::operator=(BlazeFaceDetector &&other) noexcept = default;
BlazeFaceDetector::~BlazeFaceDetector() = default;

QList<QRectF> BlazeFaceDetector::detect(const QImage &image, Passes passes) const
{
    QList<QRectF> faces;
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return faces;
    std::vector<BlazeFace::Detection> found;
    if (passes != Passes::tiles) {
        d->nearModel.run(image, QPointF(0, 0), found);
        d->farModel.run(image, QPointF(0, 0), found);
    }
    if (passes != Passes::wholePicture) {
        // Tiles as large as the far model may be shrunk to and still see a face of `smallestFace` pixels.
        const int tileSide = d->farModel.side() * smallestFace / kSmallestFarFace;
        for (const QRect &tile : BlazeFace::tiles(image.size(), tileSide))
            d->farModel.run(image.copy(tile), tile.topLeft(), found);
    }
    for (const BlazeFace::Detection &face : BlazeFace::blended(std::move(found), kSameFace))
        faces << normalisedBottomUp(face.box, image.size());
    return faces;
}
