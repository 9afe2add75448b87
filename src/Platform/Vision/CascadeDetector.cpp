/*
 * Finds shapes with OpenCV cascade files chosen from a table by target. The availability check and
 * the constructor both read that table, so the check covers the same files that get loaded. The
 * constructor keeps each classifier with its settings; detect then prepares one grey picture, runs
 * the classifiers over it in table order and gathers their boxes. Boxes from different cascades
 * are not merged, so one face can be reported more than once.
 */
#include "Platform/Vision/CascadeDetector.h"

#include "Platform/Vision/Internal/OpenCvImage.h"

#include <QFileInfo>
#include <QString>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <vector>

namespace {

/// Each pass over the picture looks for shapes this much larger than the last.
constexpr double scaleStep = 1.15;

const QString cascadeFolder = QStringLiteral("/usr/share/opencv4/");

/// One cascade and how it is run. Profile cascades only know faces turned one way, so they also run on
/// the mirrored picture.
struct CascadeSpec {
    // Path below cascadeFolder, subfolder included.
    const char *file;
    // How many overlapping raw hits a place needs to count as a find: a higher number drops more
    // false finds, but also more faint real ones.
    int minNeighbours;
    // Smallest side searched for, in pixels of the picture handed in, since detect does not resize
    // it.
    int minSide;
    bool mirroredToo;
};

std::vector<CascadeSpec> specsFor(CascadeDetector::Target target)
{
    switch (target) {
    case CascadeDetector::Target::faces:
        // Faces seen from the side are rarer: the LBP profile cascade finds them at a fraction of the Haar cost.
        return {{"haarcascades/haarcascade_frontalface_alt2.xml", 4, 20, false},
                {"lbpcascades/lbpcascade_profileface.xml", 5, 24, true}};
    case CascadeDetector::Target::upperBodies:
        return {{"haarcascades/haarcascade_upperbody.xml", 4, 40, false}};
    case CascadeDetector::Target::plates:
        return {{"haarcascades/haarcascade_russian_plate_number.xml", 3, 20, false}};
    }
    return {};
}

// In a picture 100 high, a box at row 10 with height 20 gets y = (100 - 10 - 20) / 100 = 0.7, the
// height of its lower edge.
QRectF normalised(const cv::Rect &r, int width, int height)
{
    // OpenCV counts rows from the top; the boxes handed out count from the bottom.
    return QRectF(double(r.x) / width, double(height - r.y - r.height) / height, double(r.width) / width,
                  double(r.height) / height);
}

} // namespace

struct CascadeDetector::Private {
    struct Loaded {
        CascadeSpec spec;
        cv::CascadeClassifier classifier;
    };
    std::vector<Loaded> cascades;
};

bool CascadeDetector::isAvailable(Target target)
{
    for (const CascadeSpec &spec : specsFor(target)) {
        // Only readability is tested; a damaged file passes here and makes the constructor throw.
        if (!QFileInfo(cascadeFolder + QLatin1String(spec.file)).isReadable())
            return false;
    }
    return true;
}

CascadeDetector::CascadeDetector(Target target) : d(std::make_unique<Private>())
{
    for (const CascadeSpec &spec : specsFor(target)) {
        const QString path = cascadeFolder + QLatin1String(spec.file);
        Private::Loaded loaded{spec, {}};
        bool ok = false;
        // OpenCV can report a bad file by an exception or by returning false; both are turned into
        // VisionError.
        try {
            ok = loaded.classifier.load(path.toStdString());
        } catch (const cv::Exception &error) {
            throw VisionError(QStringLiteral("load the detector %1").arg(path), QString::fromStdString(error.msg));
        }
        if (!ok)
            throw VisionError(QStringLiteral("load the detector %1").arg(path),
                              QStringLiteral("the file is missing or not a cascade"));
        d->cascades.push_back(std::move(loaded));
    }
}

// These are defaulted here because Private is complete only in this file, and unique_ptr needs the
// complete type to delete it. A moved-from detector holds no Private, so it may only be destroyed
// or assigned to.
CascadeDetector::CascadeDetector(CascadeDetector &&other) noexcept = default;
CascadeDetector &CascadeDetector::operator=(CascadeDetector &&other) noexcept = default;
CascadeDetector::~CascadeDetector() = default;

QList<QRectF> CascadeDetector::detect(const QImage &image)
{
    QList<QRectF> boxes;
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return boxes;
    cv::Mat grey = OpenCvImage::grey(image);
    // Spreads the grey levels over the whole range, so dim or flat pictures give the classifiers
    // more contrast.
    cv::equalizeHist(grey, grey);
    cv::Mat mirrored;
    for (Private::Loaded &cascade : d->cascades) {
        const cv::Size minSize(cascade.spec.minSide, cascade.spec.minSide);
        std::vector<cv::Rect> found;
        cascade.classifier.detectMultiScale(grey, found, scaleStep, cascade.spec.minNeighbours, 0, minSize);
        for (const cv::Rect &r : found)
            boxes << normalised(r, grey.cols, grey.rows);
        if (!cascade.spec.mirroredToo)
            continue;
        // Made when the first cascade needs it and reused by later ones; flip code 1 swaps left
        // and right.
        if (mirrored.empty())
            cv::flip(grey, mirrored, 1);
        found.clear();
        cascade.classifier.detectMultiScale(mirrored, found, scaleStep, cascade.spec.minNeighbours, 0, minSize);
        for (const cv::Rect &r : found) {
            // Mirrors the box back: in a picture 200 wide, a find at x 30 with width 50 belongs at
            // 200 - 30 - 50 = 120.
            const cv::Rect unmirrored(grey.cols - r.x - r.width, r.y, r.width, r.height);
            boxes << normalised(unmirrored, grey.cols, grey.rows);
        }
    }
    return boxes;
}
