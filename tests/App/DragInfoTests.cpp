/*
 * Checks the summary kept of a drag: the dominant kind, the number of acceptable files and their
 * description, run through a table of counts. A second test covers equality of the whole value.
 */
#include "App/DragInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DragInfo, SummaryOfTheCountedKinds)
{
    struct Case {
        QList<std::pair<FileKind, int>> counts; // in the order the drop handling counted them
        int unknown;
        std::optional<FileKind> dominant;
        int total;
        bool acceptable;
        QString description;
    };
    // Ties don't go by counting order: one PDF counted before one audio file still gives audio.
    // Unknown files add to the total but not to the description, so 1 video, 3 PDFs and 2 unknown
    // make 6. A kind listed with a count of 0 still makes the drag acceptable.
    const QList<Case> cases{
        {{{FileKind::image, 1}, {FileKind::video, 2}}, 0, FileKind::video, 3, true, "2 videos, 1 image"},
        {{{FileKind::pdf, 1}, {FileKind::audio, 1}}, 0, FileKind::audio, 2, true, "1 audio file, 1 PDF"},
        {{}, 4, std::nullopt, 4, true, ""},
        {{}, 0, std::nullopt, 0, false, ""},
        {{{FileKind::document, 0}}, 0, FileKind::document, 0, true, "0 documents"},
        {{{FileKind::pdf, 3}, {FileKind::video, 1}}, 2, FileKind::pdf, 6, true, "1 video, 3 PDFs"},
    };
    for (const Case &c : cases) {
        DragInfo drag;
        for (const auto &[kind, count] : c.counts)
            drag.counts.insert(kind, count);
        drag.unknownAcceptable = c.unknown;
        EXPECT_EQ(drag.dominantKind(), c.dominant) << c.description.toStdString();
        EXPECT_EQ(drag.totalAcceptable(), c.total) << c.description.toStdString();
        EXPECT_EQ(drag.hasAcceptable(), c.acceptable) << c.description.toStdString();
        EXPECT_EQ(drag.kindDescription(), c.description);
    }
}

TEST(DragInfo, EqualOnlyWhenEveryFieldIs)
{
    DragInfo a;
    a.counts.insert(FileKind::video, 1);
    a.previewURLs = {QUrl::fromLocalFile("/a.mov"), QUrl::fromLocalFile("/b.mov")};
    DragInfo b = a;
    EXPECT_EQ(a, b);
    b.unsupportedExtension = QStringLiteral("exe");
    EXPECT_NE(a, b);
    b = a;
    // The order of the previews is part of the value: the same two URLs swapped make a different
    // drag.
    std::swap(b.previewURLs[0], b.previewURLs[1]);
    EXPECT_NE(a, b);
}

} // namespace
