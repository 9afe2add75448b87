/*
 * Checks how the models of the picture tools turn a list of files and their options into jobs, and
 * how background removal finds, toggles and previews the subjects of a photo. `jobs` hands out the
 * jobs to be looked at, while `start` puts them into the model's runner as rows. A single photo
 * goes through detection first, and its job keeps only the subjects still chosen; several photos
 * skip detection. Detection here goes by colour, so the results depend only on the pictures drawn
 * for the tests.
 */
#include "App/AI/BlurFacesModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AI/ScanToPdfModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/Background/BackgroundWork.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/AI/RemoveBackground/NoSubjectError.h"
#include "Tools/AI/RemoveBackground/RemoveBgJob.h"
#include "Tools/AI/ScanToPdf/ScanToPdfJob.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Finds the subjects of a photo by colour: everything that is not the grey background is foreground.
BackgroundRemover::Detection byColour(const QImage &photo, const CancelToken &)
{
    QImage mask(photo.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < photo.height(); ++y) {
        uchar *row = mask.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            const QColor pixel = photo.pixelColor(x, y);
            // Grey means that neighbouring channels differ by less than 12: (128, 128, 128) gives
            // 0 and 0 and is background, (255, 0, 0) gives 255 and 0 and is foreground. Black and
            // white count as grey too.
            const bool grey = qAbs(pixel.red() - pixel.green()) < 12 && qAbs(pixel.green() - pixel.blue()) < 12;
            row[x] = grey ? 0 : 255;
        }
    }
    BackgroundRemover::Detection detection{photo.convertToFormat(QImage::Format_ARGB32), mask, ForegroundInstances(mask)};
    // Thrown rather than returned as an empty result, because the model turns this error into its
    // own phase for photos without a subject.
    if (detection.instances.count() == 0)
        throw NoSubjectError();
    return detection;
}

class JobModelsTest : public TestSandbox {
protected:
    FileItem image(const QString &name, const QImage &picture)
    {
        const QString file = path(name);
        // PNG keeps the pixels exactly, which the detection by colour and the pixel checks need.
        EXPECT_TRUE(ImageFixtures::writeImage(picture, file, "png"));
        return *FileItem::fromUrl(QUrl::fromLocalFile(file));
    }
    static bool settled(const RemoveBgModel &model)
    {
        // Any phase but detecting ends the wait, failures included, so the tests check afterwards
        // which one it was. It must follow `prepare`, since an idle model counts as settled.
        return QTest::qWaitFor([&] { return model.phase().kind() != RemoveBgModel::Phase::Kind::detecting; }, 60'000);
    }
};

TEST_F(JobModelsTest, ASubjectToggledOffIsLeftOutOfTheSinglePhotosJob)
{
    RemoveBgModel removeBg(outputPolicy(), &byColour);
    const FileItem discs = image(QStringLiteral("discs.png"), ImageFixtures::discsOnGrey());
    removeBg.prepare({discs});
    EXPECT_EQ(removeBg.phase(), RemoveBgModel::Phase::detecting());
    ASSERT_TRUE(settled(removeBg));
    ASSERT_EQ(removeBg.phase(), RemoveBgModel::Phase::ready()) << removeBg.phase().message().toStdString();
    ASSERT_EQ(removeBg.subjectCount(), 2);
    // Subjects are numbered from 1, while the list of them is indexed from 0: subject 2 is
    // `subjects().at(1)`.
    EXPECT_EQ(removeBg.selected(), (QSet<int>{1, 2}));
    // Subject 1 is the larger, left disc: each thumbnail is its own subject's extent.
    EXPECT_GT(removeBg.subjects().at(0).thumbnail.width(), removeBg.subjects().at(1).thumbnail.width());
    EXPECT_NEAR(removeBg.subjects().at(1).thumbnail.width(), 181, 4);
    const QImage both = removeBg.preview();
    ASSERT_EQ(both.size(), QSize(640, 480));
    // This point lies in the right disc, and (170, 240) further down lies in the left one.
    EXPECT_GT(qAlpha(both.pixel(480, 240)), 200);

    removeBg.toggle(2);
    EXPECT_TRUE(removeBg.canRunSingle());
    EXPECT_FALSE(removeBg.isKept(2));
    EXPECT_EQ(qAlpha(removeBg.preview().pixel(480, 240)), 0); // the right disc is gone from the preview
    EXPECT_GT(qAlpha(removeBg.preview().pixel(170, 240)), 200);

    const QList<JobPtr> single = removeBg.jobs({discs});
    ASSERT_EQ(single.size(), 1);
    // The choice made by toggling reaches the job as the set of subject numbers to keep.
    EXPECT_EQ(static_cast<const RemoveBgJob &>(*single.first()).keepInstances(), QSet<int>{1});

    // On white, the dropped disc's place is filled; toggling it back restores the first preview.
    removeBg.setOptions({RemoveBgBackground::white});
    removeBg.refreshPreview();
    EXPECT_EQ(removeBg.preview().pixelColor(480, 240), QColor(Qt::white));
    removeBg.setOptions({RemoveBgBackground::transparent});
    // Toggling redraws the preview with the options of the moment, so going back to transparent
    // needs no `refreshPreview` of its own.
    removeBg.toggle(2);
    EXPECT_EQ(removeBg.preview(), both);

    // Two photos: no detection, and one job each keeping every subject.
    const FileItem other = image(QStringLiteral("other.png"), ImageFixtures::uprightPicture());
    removeBg.prepare({discs, other});
    EXPECT_EQ(removeBg.phase(), RemoveBgModel::Phase::idle());
    EXPECT_TRUE(removeBg.preview().isNull());
    const QList<JobPtr> two = removeBg.jobs({discs, other});
    ASSERT_EQ(two.size(), 2);
    for (const JobPtr &job : two)
        EXPECT_EQ(static_cast<const RemoveBgJob &>(*job).keepInstances(), std::nullopt);
}

TEST_F(JobModelsTest, APhotoWithoutSubjectsOrThatCannotBeReadSaysSo)
{
    RemoveBgModel removeBg(outputPolicy(), &byColour);
    QImage grey(200, 100, QImage::Format_RGB32);
    // Equal channels make the whole mask background, so the detector finds nothing and throws.
    grey.fill(QColor(128, 128, 128));
    removeBg.prepare({image(QStringLiteral("grey.png"), grey)});
    ASSERT_TRUE(settled(removeBg));
    EXPECT_EQ(removeBg.phase(), RemoveBgModel::Phase::noSubject());
    EXPECT_FALSE(removeBg.canRunSingle());

    removeBg.prepare({*FileItem::fromUrl(QUrl::fromLocalFile(writeFile(QStringLiteral("broken.png"), "not a png")))});
    ASSERT_TRUE(settled(removeBg));
    // The detector has no such failure of its own; this one comes from reading the file, whose
    // bytes are no picture despite its name.
    EXPECT_EQ(removeBg.phase(), RemoveBgModel::Phase::failed(QStringLiteral("Pellovane couldn't read this image.")));
}

TEST_F(JobModelsTest, AScanTakesThePhotosOfTheListAndNothingElse)
{
    ScanToPdfModel scan(outputPolicy(), nullptr);
    const FileItem first = image(QStringLiteral("page1.png"), ImageFixtures::uprightPicture());
    const FileItem second = image(QStringLiteral("page2.png"), ImageFixtures::discsOnGrey());
    // Never written to disk: its kind is enough to keep it out of the scan.
    const FileItem pdf(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("doc.pdf"))), FileKind::pdf, 100);

    const QList<JobPtr> jobs = scan.jobs({first, pdf, second});
    // All photos go into one job, in the order of the list, with the PDF between them skipped.
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(static_cast<const ScanToPdfJob &>(*jobs.first()).sources(), (QList<FileItem>{first, second}));

    scan.start({pdf});
    // With no photo in the list there is no job to run, so not even an empty row is made.
    EXPECT_TRUE(scan.runner()->items().isEmpty());
    EXPECT_FALSE(scan.runner()->isRunning());
}

TEST_F(JobModelsTest, PerFileModelsMakeOneJobEachAndUpscaleForgetsItsComparison)
{
    BlurFacesModel blur(outputPolicy(), nullptr);
    // None of these files exist; the rows are checked right after `start`, before any event is
    // handled.
    const QList<FileItem> three{FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("a.png"))), FileKind::image, 1),
                                FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("b.png"))), FileKind::image, 1),
                                FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("c.png"))), FileKind::image, 1)};
    blur.start(three);
    ASSERT_EQ(blur.runner()->items().size(), 3);
    QSet<QUuid> ids;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blur.runner()->items().at(i).source, three.at(i));
        ids.insert(blur.runner()->items().at(i).id);
    }
    // A set drops equal ids, so three entries mean that each row has its own.
    EXPECT_EQ(ids.size(), 3);
    blur.cancel();

    UpscaleModel upscale(outputPolicy(), nullptr);
    upscale.setOptions({UpscaleFactor::x4});
    upscale.start({});
    // The factor is taken over at `start`, even when the list is empty.
    EXPECT_EQ(upscale.resultFactor(), UpscaleFactor::x4);
    // A file that is not a picture gives no comparison and no message.
    upscale.prepareComparison(QUrl::fromLocalFile(writeFile(QStringLiteral("notes.txt"), "text")), 4);
    // The comparison is made on this lane and delivered by a posted event; after both steps an
    // empty result is final.
    BackgroundWork::lane(BackgroundWork::Lane::lengthy).waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(upscale.comparison(), std::nullopt);
}

} // namespace
