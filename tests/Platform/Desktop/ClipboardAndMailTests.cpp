/*
 * Checks how files are handed to other programs by clipboard, mail and file manager, with no bus
 * connection and no mail program needed. The functions a SystemDesktop gets for opening, starting
 * and finding programs are replaced by ones that record the call or give a fixed answer, so the
 * tests see the exact program, arguments and URLs. URLs that are not local files must be passed
 * over.
 */
#include "Platform/Desktop/FileClipboard.h"
#include "Platform/Desktop/SystemDesktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The space, the # and the é must be encoded in a URL but stay as they are in a path; a bare #
// would begin a fragment and cut the name short.
const QUrl odd = QUrl::fromLocalFile(QStringLiteral("/home/al/Pellovane/a b#1 é.mp4"));
const QUrl plain = QUrl::fromLocalFile(QStringLiteral("/tmp/out.png"));

TEST(FileClipboard, OffersTheFilesAsUrlsAsCopiedFilesAndAsPaths)
{
    const std::unique_ptr<QMimeData> data(pv::fileMimeData({odd, plain, QUrl(QStringLiteral("https://x.org/y"))}));
    EXPECT_EQ(data->urls(), (QList<QUrl>{odd, plain}));
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("x-special/gnome-copied-files"))),
              QStringLiteral("copy\nfile:///home/al/Pellovane/a%20b%231%20%C3%A9.mp4\nfile:///tmp/out.png"));
    EXPECT_EQ(data->text(), QStringLiteral("/home/al/Pellovane/a b#1 é.mp4\n/tmp/out.png"));
}

struct Started {
    QString program;
    QStringList arguments;
};

// The desktop keeps a reference to `started`, so that list must outlive it. An empty `mailProgram`
// means that xdg-email is not found.
pv::SystemDesktop desktopWith(QList<Started> &started, QString mailProgram)
{
    return pv::SystemDesktop(
        QDBusConnection(QStringLiteral("no-bus")), [](const QUrl &) {},
        [&started](const QString &program, const QStringList &arguments) {
            started << Started{program, arguments};
            return true;
        },
        [mailProgram](const QString &name) {
            return name == QStringLiteral("xdg-email") ? mailProgram : QString();
        });
}

TEST(SystemDesktop, CopyPutsTheFileOnTheClipboard)
{
    QList<Started> started;
    pv::SystemDesktop desktop = desktopWith(started, {});
    desktop.copyFiles({odd});
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{odd});
    EXPECT_TRUE(data->hasFormat(QStringLiteral("x-special/gnome-copied-files")));
    EXPECT_EQ(data->text(), odd.toLocalFile());

    desktop.copyText(QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line 1\nline 2"));
}

TEST(SystemDesktop, MailAttachesTheFileByArgumentListOnlyWhenTheProgramExists)
{
    QList<Started> started;
    pv::SystemDesktop without = desktopWith(started, {});
    EXPECT_FALSE(without.canSendByEmail());
    without.sendByEmail(odd);
    EXPECT_TRUE(started.isEmpty());

    pv::SystemDesktop with = desktopWith(started, QStringLiteral("/usr/bin/xdg-email"));
    EXPECT_TRUE(with.canSendByEmail());
    with.sendByEmail(QUrl(QStringLiteral("https://example.org/a.mp4")));
    EXPECT_TRUE(started.isEmpty());
    with.sendByEmail(odd);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, QStringLiteral("/usr/bin/xdg-email"));
    // The path is one element of the list, so its space and # need no quoting.
    EXPECT_EQ(started[0].arguments, (QStringList{QStringLiteral("--attach"), odd.toLocalFile()}));
}

TEST(SystemDesktop, RevealWithoutALocalFileOpensNothing)
{
    QList<QUrl> opened;
    pv::SystemDesktop desktop(QDBusConnection(QStringLiteral("no-bus")), [&opened](const QUrl &url) { opened << url; });
    desktop.reveal({QUrl()});
    desktop.reveal({QUrl(QStringLiteral("https://example.org/a.mp4"))});
    EXPECT_TRUE(opened.isEmpty());
    // The empty URL is skipped and the first local file decides. With no bus to ask, its folder is
    // opened.
    desktop.reveal({QUrl(), odd});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/al/Pellovane"))});
}

} // namespace
