#include "Platform/Vision/BlazeFaceDetector.h"
#include "Platform/Vision/CascadeDetector.h"
#include "Platform/Vision/VisionModelFiles.h"

#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

/// A photo of a footballer from Debian's opencv-doc package; his face lies at about (222, 95, 36, 36) in
/// top-down pixels of the 548 × 342 picture.
const QString facePhotoSample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
const QPointF faceCentre(240, 113);

/// A normalised bottom-up box in top-down pixels of a picture of `size`.
QRectF inPixels(const QRectF &box, QSize size)
{
    return QRectF(box.x() * size.width(), (1 - box.y() - box.height()) * size.height(), box.width() * size.width(),
                  box.height() * size.height());
}

bool anyContains(const QList<QRectF> &boxes, QSize size, QPointF point)
{
    return std::any_of(boxes.cbegin(), boxes.cend(), [&](const QRectF &box) { return inPixels(box, size).contains(point); });
}

class BlazeFaceDetectorTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // The models linked beside the test program by the build when scripts/fetch-vision-models has run.
        const std::optional<VisionModelFiles::FaceModels> models = VisionModelFiles().faceModels();
        if (!BlazeFaceDetector::isSupported() || !models)
            GTEST_SKIP() << "no face models or ONNX Runtime in this build (scripts/fetch-vision-models)";
        if (!QFileInfo::exists(facePhotoSample))
            GTEST_SKIP() << "Debian's opencv-doc package (the sample face photo) is not installed";
        m_detector.emplace(models->nearModel, models->farModel);
    }

    std::optional<BlazeFaceDetector> m_detector;
};

// Upright, the cascades find the footballer's face and so does the detector. Turned by 30° the cascades
// lose it; the detector still finds it.
TEST_F(BlazeFaceDetectorTest, FindsEveryFaceTheCascadesFindAndATurnedOne)
{
    const QImage photo(facePhotoSample);
    CascadeDetector cascades(CascadeDetector::Target::faces);
    const QList<QRectF> cascadeFaces = cascades.detect(photo);
    const QList<QRectF> faces = m_detector->detect(photo);
    ASSERT_FALSE(cascadeFaces.isEmpty());
    for (const QRectF &face : cascadeFaces)
        EXPECT_TRUE(anyContains(faces, photo.size(), inPixels(face, photo.size()).center()))
            << "a face the cascades found was missed";
    ASSERT_EQ(faces.size(), 1);
    EXPECT_TRUE(inPixels(faces.front(), photo.size()).contains(faceCentre));

    const QTransform turn = QTransform().rotate(30);
    const QImage turned = photo.transformed(turn, Qt::SmoothTransformation);
    const QPointF turnedCentre = QImage::trueMatrix(turn, photo.width(), photo.height()).map(faceCentre);
    EXPECT_FALSE(anyContains(cascades.detect(turned), turned.size(), turnedCentre));
    EXPECT_TRUE(anyContains(m_detector->detect(turned), turned.size(), turnedCentre)) << "the turned face was missed";
}

// In a 1080p frame the face is too small for a whole-frame look; the tiles find it, also when they are
// asked for alone (as a video's close looks are).
TEST_F(BlazeFaceDetectorTest, FindsASmallFaceInALargeFrame)
{
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(QColor(70, 110, 60));
    const QPoint at(1100, 600);
    QPainter(&frame).drawImage(at, QImage(facePhotoSample));
    const QList<QRectF> faces = m_detector->detect(frame);
    EXPECT_TRUE(anyContains(faces, frame.size(), faceCentre + at));
    EXPECT_EQ(faces.size(), 1);
    EXPECT_TRUE(m_detector->detect(frame, BlazeFaceDetector::Passes::wholePicture).isEmpty());
    const QList<QRectF> tiled = m_detector->detect(frame, BlazeFaceDetector::Passes::tiles);
    EXPECT_TRUE(anyContains(tiled, frame.size(), faceCentre + at));
    EXPECT_EQ(tiled.size(), 1);
}

TEST_F(BlazeFaceDetectorTest, APictureWithoutAFaceGivesNoBox)
{
    QImage flat(1280, 720, QImage::Format_RGB32);
    flat.fill(QColor(128, 128, 128));
    QImage grain(1280, 720, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < grain.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(grain.scanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            const int v = 60 + int(random.bounded(140));
            row[x] = qRgb(v, std::min(255, v + 20), std::max(0, v - 30));
        }
    }
    QImage pitch = QImage(facePhotoSample).copy(0, 260, 548, 82); // grass and the ball, nobody
    EXPECT_TRUE(m_detector->detect(flat).isEmpty());
    EXPECT_TRUE(m_detector->detect(grain).isEmpty());
    EXPECT_TRUE(m_detector->detect(pitch).isEmpty());
    EXPECT_TRUE(m_detector->detect(QImage()).isEmpty());
}

class BlazeFaceLoadingTest : public TestSandbox {};

TEST_F(BlazeFaceLoadingTest, AMissingOrBrokenModelFailsWithTheReason)
{
    EXPECT_EQ(VisionModelFiles(QStringList{root()}).faceModels(), std::nullopt);
    const QString broken = writeFile(QStringLiteral("broken.onnx"), "not a model at all");
    for (const QString &file : {path(QStringLiteral("missing.onnx")), broken}) {
        try {
            BlazeFaceDetector detector(file, file);
            ADD_FAILURE() << "loaded " << file.toStdString();
        } catch (const VisionError &error) {
            EXPECT_FALSE(error.detail().isEmpty());
            EXPECT_TRUE(error.operation().contains(file));
        }
    }
}

} // namespace
