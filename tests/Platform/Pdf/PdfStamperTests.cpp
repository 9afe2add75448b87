/*
 * Checks that one painted overlay page can be stamped on several PDF pages, turned ones included,
 * and lands in the same corner as a reader sees it. A stamper is opened on a three-page source, a
 * painted overlay is finished into its own PDF structure, that structure is stamped page by page,
 * and the result is written and then examined with qpdf and by rendering.
 */
#include "Platform/Pdf/PdfOverlayPages.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Platform/Pdf/PdfStructure.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QPainter>

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;

class PdfStamperTest : public TestSandbox {};

TEST_F(PdfStamperTest, OneOverlayPageServesManyPagesAndIsStoredOnce)
{
    const QString source = path(QStringLiteral("three.pdf"));
    // B is 100 x 200 and turned by 90 degrees, so it is shown as 200 x 100, the same upright size
    // as its neighbours.
    ASSERT_TRUE(PdfFixtures::writeDocument(
        source, Document({Page(QStringLiteral("A")), Page(QStringLiteral("B"), QSizeF(100, 200), 90), Page(QStringLiteral("C"))})));
    PdfStamper stamper(PdfStructure::open(source));
    struct Case {
        int rotation;
        QSizeF upright;
    };
    const QList<Case> boxes{{0, {200, 100}}, {90, {200, 100}}, {0, {200, 100}}};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(stamper.pageBox(index).rotation, boxes[index].rotation);
        EXPECT_EQ(stamper.pageBox(index).uprightSize(), boxes[index].upright);
    }

    PdfOverlayPages overlay;
    QPainter &painter = overlay.newPage(QSizeF(200, 100));
    painter.fillRect(QRectF(0, 0, 100, 50), Qt::blue); // the top-left quarter as shown
    const PdfStructure layers = overlay.finish();
    for (int index = 0; index < 3; ++index)
        stamper.stamp(index, layers, 0);
    // Both indexes count from zero: 3 is one past the last page, 1 is one past the only overlay
    // page. The stamps made before must survive these failures, since the same stamper writes the
    // output below.
    EXPECT_THROW(stamper.stamp(3, layers, 0), PdfError);
    EXPECT_THROW(stamper.stamp(0, layers, 1), PdfError);

    const QString output = path(QStringLiteral("stamped.pdf"));
    stamper.write(output);
    ASSERT_TRUE(PdfFixtures::qpdfCheck(output));
    EXPECT_EQ(PdfFixtures::pageTexts(output), (QStringList{"A", "B", "C"}));
    // The QDF form without object streams leaves the dictionaries as plain text, so the form
    // objects can be counted: three stamps must share one.
    const QByteArray expanded = ExternalTools::runOrFail(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), output, QStringLiteral("-")})
                                    .standardOutput;
    EXPECT_EQ(expanded.count("/Subtype /Form"), 1);
    // Every page, the turned one too, shows the blue quarter at its top-left corner as shown.
    for (int number = 1; number <= 3; ++number) {
        const QImage shown = PdfFixtures::renderedPage(output, number);
        ASSERT_EQ(shown.size(), QSize(200, 100)) << number;
        EXPECT_EQ(QColor(shown.pixel(20, 20)), QColor(Qt::blue)) << number;
        EXPECT_NE(QColor(shown.pixel(180, 80)), QColor(Qt::blue)) << number;
    }
}

} // namespace
