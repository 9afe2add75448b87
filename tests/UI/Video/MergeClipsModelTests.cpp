// The merge list's rows follow the listed files as narrowly as the change allows, so the live row and the
// painted rows keep up without a reset: facts in place, files added at the end, removals, one file moved either
// way; anything else resets. Every row reads its place in the order afresh.

#include "UI/Video/MergeClipsModel.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

FileItem clip(const QString &name)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/clips/") + name), FileKind::video, 1000);
}

struct Change {
    const char *name;
    QString before;           ///< the listed files, one letter each
    QString after;            ///< the files then; a capital letter is its small one with new facts
    const char *kind;         ///< the one structural signal: "none", "inserted", "removed", "moved", "reset"
    int firstDataChanged;     ///< the first row announced as changed, or -1
};

class MergeClipsChanges : public ::testing::TestWithParam<Change> {};

TEST_P(MergeClipsChanges, AreAsNarrowAsTheChangeAllows)
{
    const Change &c = GetParam();
    QHash<QChar, FileItem> files;
    for (const QChar letter : QStringLiteral("abcdef"))
        files.insert(letter, clip(QString(letter) + QStringLiteral(".mp4")));
    const auto listed = [&](const QString &letters) {
        QList<FileItem> list;
        for (const QChar letter : letters) {
            FileItem file = files.value(letter.toLower());
            if (letter.isUpper())
                file.durationSeconds = 4.0;
            list << file;
        }
        return list;
    };
    MergeClipsModel model;
    model.setFiles(listed(c.before));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    const QList<FileItem> after = listed(c.after);
    model.setFiles(after);

    const QString kind = QString::fromLatin1(c.kind);
    EXPECT_EQ(inserted.size() > 0, kind == QLatin1String("inserted"));
    EXPECT_EQ(removed.size() > 0, kind == QLatin1String("removed"));
    EXPECT_EQ(moved.size(), kind == QLatin1String("moved") ? 1 : 0);
    EXPECT_EQ(reset.size(), kind == QLatin1String("reset") ? 1 : 0);
    int first = -1;
    for (const QList<QVariant> &signal : changed) {
        const int row = signal.at(0).value<QModelIndex>().row();
        first = first < 0 ? row : std::min(first, row);
    }
    EXPECT_EQ(first, c.firstDataChanged);

    // Whatever the path, the rows are the files now, each read at its place.
    ASSERT_EQ(model.rowCount(), after.size());
    for (int row = 0; row < after.size(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row);
        EXPECT_EQ(model.file(row), after[row]);
        EXPECT_EQ(index.data(MergeClipsModel::FileIdRole).toUuid(), after[row].id);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), QStringLiteral("%1. %2").arg(row + 1).arg(after[row].displayName()));
        EXPECT_EQ(index.data(Qt::AccessibleDescriptionRole).toString(), after[row].metadataLine());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MergeClipsChanges,
    ::testing::Values(Change{"sameFiles", "abc", "abc", "none", -1},
                      Change{"factsOfOne", "abc", "aBc", "none", 1},
                      Change{"firstList", "", "abc", "inserted", -1},
                      Change{"addedAtTheEnd", "abc", "abcde", "inserted", -1},
                      Change{"addedWhileAFactCameIn", "abc", "Abcd", "inserted", 0},
                      Change{"oneRemoved", "abcd", "acd", "removed", 1},
                      Change{"twoRunsRemoved", "abcdef", "adf", "removed", 1},
                      Change{"lastRemoved", "abc", "ab", "removed", -1},
                      Change{"allRemoved", "abc", "", "removed", -1},
                      Change{"movedDown", "abcd", "bcad", "moved", 0},
                      Change{"movedUp", "abcd", "dabc", "moved", 0},
                      Change{"neighboursSwapped", "abcd", "abdc", "moved", 2},
                      Change{"twoMoved", "abcd", "badc", "reset", -1},
                      Change{"insertedInTheMiddle", "abc", "adbc", "reset", -1},
                      Change{"replaced", "abc", "def", "reset", -1}),
    [](const ::testing::TestParamInfo<Change> &info) { return std::string(info.param.name); });

TEST(MergeClipsModel, FindsARowByItsFile)
{
    MergeClipsModel model;
    const QList<FileItem> files{clip(QStringLiteral("a.mp4")), clip(QStringLiteral("b.mp4"))};
    model.setFiles(files);
    EXPECT_EQ(model.indexOf(files[1].id), model.index(1));
    EXPECT_FALSE(model.indexOf(QUuid::createUuid()).isValid());
    EXPECT_EQ(model.index(0).data(Qt::DisplayRole).toString(), files[0].displayName());
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
}

} // namespace
