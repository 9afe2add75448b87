#pragma once

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/ViewsCaughtUp.h"

#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSize>

#include <map>
#include <utility>

/// The window's smallest size and its default size on a 1920×1080 screen: what every fit check tries.
inline const QSize smallestWindow(960, 640);
inline const QSize standardWindow(1240, 780);

inline QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// A widget as a failure names it: its object name, else its class.
inline QString described(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

/// Empty when `widget` lies whole inside each of its ancestors from its parent up to `last` (included), so
/// none of them clips it; otherwise the first one that does, and where.
inline QString clippedBy(const QWidget *widget, const QWidget *last)
{
    for (const QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        const QRect inAncestor(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        if (!ancestor->rect().contains(inAncestor))
            return QStringLiteral("%1 %2 lies outside %3 %4")
                .arg(described(widget), rectText(inAncestor), described(ancestor), rectText(ancestor->rect()));
        if (ancestor == last)
            break;
    }
    return {};
}

/// Empty when `widget` is shown and lies whole inside every ancestor up to `window`; otherwise what hides it.
inline QString clipped(const QWidget *widget, const QWidget *window)
{
    if (!widget->isVisibleTo(window))
        return described(widget) + QStringLiteral(" is hidden");
    return clippedBy(widget, window);
}

/// The real main window at the sizes a person meets, with the subtitle tool transcribing at once, and what
/// the fit checks share: one or two files of each kind, opening a tool over them once their facts are read,
/// resizing, and renders into <build>/gallery for a person to look at.
class WindowFitTest : public SubtitlesScreensTest {
protected:
    void SetUp() override
    {
        SubtitlesScreensTest::SetUp();
        speak(FakeTranscriber::says(threeLines(), QStringLiteral("English")));
    }

    /// The first (`index` 0) or the second file of `kind`, made once per test: a 4-second 640×360 clip, a
    /// tone, a 640×480 picture, a 4-page PDF or a short text.
    QString fileOf(FileKind kind, int index = 0)
    {
        const std::pair key(kind, index);
        if (const auto known = m_files.find(key); known != m_files.end())
            return known->second;
        const QString stem = index == 0 ? QString() : QStringLiteral("second-");
        QString file;
        switch (kind) {
        case FileKind::video:
            file = clip(index == 0 ? QStringLiteral("clip.mp4") : QStringLiteral("second.mp4"), 4, QStringLiteral("640x360"));
            break;
        case FileKind::audio:
            file = index == 0 ? MediaFixtures::sineWav()
                              : MediaFixtures::clip(QStringLiteral("second-tone.m4a"),
                                                    MediaFixtures::sineSource(3, 44100, 660) + QStringList{"-c:a", "aac"});
            break;
        case FileKind::image:
            file = ImageFixtures::makePng(path(stem + QStringLiteral("photo.png")), {}, QSize(640, 480));
            break;
        case FileKind::pdf:
            file = path(stem + QStringLiteral("pages.pdf"));
            EXPECT_TRUE(PdfFixtures::writePdf(file, 4, QSizeF(300, 400)));
            break;
        case FileKind::document: {
            file = path(stem + QStringLiteral("notes.txt"));
            QFile text(file);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("A short note to work on.\n");
            break;
        }
        }
        m_files[key] = file;
        return file;
    }

    /// The kind of file `tool` is opened with: its category's own kind when it takes it, else the first kind
    /// it takes.
    static FileKind ownKind(const Tool &tool)
    {
        const std::optional<FileKind> own = ToolCategories::defaultKind(tool.category);
        return own && tool.acceptedKinds.count(*own) ? *own : *tool.acceptedKinds.begin();
    }

    /// Opens `toolId` over `paths` (the list emptied first), waiting until every file's facts are read and
    /// the views, with the pictures they asked for, have caught up. A tool that holds fewer files (one clip
    /// beside its soundtrack) keeps what it takes.
    void openWith(const QString &toolId, const QStringList &paths)
    {
        model->clearFiles();
        open(toolId);
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (model->files().isEmpty())
                return false;
            for (const FileItem &file : model->files()) {
                const bool known = file.kind == FileKind::image      ? bool(file.pixelSize)
                                   : file.kind == FileKind::pdf      ? bool(file.pageCount)
                                   : file.kind == FileKind::document ? true
                                                                     : bool(file.durationSeconds);
                if (!known)
                    return false;
            }
            return true;
        }, 20000)) << toolId.toStdString();
        settle();
        waitForPictures();
    }

    /// Resizes the window to `size` and waits until it is laid out there.
    void fit(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000));
        settle();
        waitForPictures();
    }

    /// Renders the window into <build>/gallery/<name>.png.
    void shoot(const QString &name)
    {
        settle();
        waitForPictures();
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        ASSERT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
    }

private:
    std::map<std::pair<FileKind, int>, QString> m_files;
};
