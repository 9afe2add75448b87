// Every tool's strip in the real main window at its smallest and at its default size: the main button's title
// and the strip's segment titles are shown whole, never cut or elided. At the smallest size each strip is also
// rendered into <build>/gallery/strip-<tool>.png for a person to look at.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/ViewsCaughtUp.h"

#include "UI/Strips/MainButton.h"

#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QSize smallest(960, 640);
const QSize standard(1240, 780);

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// Empty when `title` (a shown label) has room for its whole text and lies whole inside every ancestor up to
/// `window`; otherwise what cuts it.
QString cut(const pv::Label *title, const QWidget *window)
{
    const QString name = QStringLiteral("\"%1\"").arg(title->text());
    if (title->width() < title->sizeHint().width())
        return QStringLiteral("%1 is %2 px wide for a text of %3 px")
            .arg(name)
            .arg(title->width())
            .arg(title->sizeHint().width());
    for (const QWidget *ancestor = title->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        const QRect inAncestor(title->mapTo(ancestor, QPoint(0, 0)), title->size());
        if (!ancestor->rect().contains(inAncestor))
            return QStringLiteral("%1 %2 lies outside %3 %4")
                .arg(name, rectText(inAncestor), ancestor->objectName(), rectText(ancestor->rect()));
        if (ancestor == window)
            break;
    }
    return {};
}

class StripTitleFit : public SubtitlesScreensTest {
protected:
    void SetUp() override
    {
        SubtitlesScreensTest::SetUp();
        speak(FakeTranscriber::says(threeLines(), QStringLiteral("English")));
    }

    /// One file of `kind`, made once per test.
    QString fileOf(FileKind kind)
    {
        if (const auto known = m_files.find(kind); known != m_files.end())
            return known->second;
        QString file;
        switch (kind) {
        case FileKind::video: file = clip(QStringLiteral("clip.mp4"), 4, QStringLiteral("640x360")); break;
        case FileKind::audio: file = MediaFixtures::sineWav(); break;
        case FileKind::image:
            file = ImageFixtures::makePng(path(QStringLiteral("photo.png")), {}, QSize(640, 480));
            break;
        case FileKind::pdf:
            file = path(QStringLiteral("pages.pdf"));
            EXPECT_TRUE(PdfFixtures::writePdf(file, 4, QSizeF(300, 400)));
            break;
        case FileKind::document: {
            file = path(QStringLiteral("notes.txt"));
            QFile text(file);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("A short note to work on.\n");
            break;
        }
        }
        m_files[kind] = file;
        return file;
    }

    /// Opens `tool` over one file of its category's kind (else the first kind it takes), waiting until the
    /// file's facts are read.
    void openWith(const Tool &tool)
    {
        model->clearFiles();
        open(tool.id);
        const std::optional<FileKind> own = ToolCategories::defaultKind(tool.category);
        const QString file = fileOf(own && tool.acceptedKinds.count(*own) ? *own : *tool.acceptedKinds.begin());
        drag({QUrl::fromLocalFile(file)}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (model->files().size() != 1)
                return false;
            const FileItem &item = model->files().first();
            return item.kind == FileKind::image      ? bool(item.pixelSize)
                   : item.kind == FileKind::pdf      ? bool(item.pageCount)
                   : item.kind == FileKind::document ? true
                                                     : bool(item.durationSeconds);
        }, 20000)) << tool.id.toStdString();
        settle();
        waitForPictures();
    }

    void fit(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000));
        settle();
        waitForPictures();
    }

    void shoot(const QString &name)
    {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/strip-%2.png").arg(folder, name);
        ASSERT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
    }

    /// The shown titles of main buttons and strip segments.
    QList<pv::Label *> shownTitles() const
    {
        QList<pv::Label *> titles;
        for (const char *name : {"mainButton.title", "glassSegmented.title"})
            for (pv::Label *title : window->findChildren<pv::Label *>(QLatin1String(name)))
                if (title->isVisibleTo(window.get()))
                    titles << title;
        return titles;
    }

private:
    std::map<FileKind, QString> m_files;
};

TEST_F(StripTitleFit, EveryStripShowsItsMainButtonAndSegmentTitlesWhole)
{
    QSet<QString> measured;
    for (const Tool &tool : ToolCatalog::builtTools()) {
        openWith(tool);
        for (const QSize size : {smallest, standard}) {
            fit(size);
            const std::string at = QStringLiteral("%1 at %2×%3").arg(tool.id).arg(size.width()).arg(size.height()).toStdString();
            if (size == smallest)
                shoot(tool.id);
            const QList<pv::Label *> titles = shownTitles();
            if (!titles.isEmpty())
                measured << tool.id;
            for (const pv::Label *title : titles)
                EXPECT_EQ(cut(title, window.get()).toStdString(), "") << at;
        }
    }
    // Tools that wait for a model show their setup instead of a strip; the others were all measured.
    for (const char *id : {"video.compress", "ai.transcribe", "video.subtitles", "audio.trim"})
        EXPECT_TRUE(measured.contains(QLatin1String(id))) << id;
}

} // namespace
