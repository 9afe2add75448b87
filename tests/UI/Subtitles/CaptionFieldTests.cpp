// A caption's field keeps its lines shaped between paints. After each kind of change it must paint exactly
// what a field made fresh with the same settings paints, and every line must still be kept shaped.

#include "UI/Subtitles/CaptionRow.h"

#include <QCoreApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char *name;
    std::function<void(CaptionField &)> change;
};

class CaptionFieldPaint : public ::testing::TestWithParam<FieldCase> {};

/// The field shown at 220×48, after `change` when given, as painted.
QImage painted(CaptionField &field)
{
    QCoreApplication::processEvents();
    return field.grab().toImage();
}

void place(CaptionField &field)
{
    field.setPlainText(QStringLiteral("hello world"));
    field.resize(220, 48);
    // Only the field that gets focus would draw the text cursor: the text is what is compared.
    field.setCursorWidth(0);
    field.show();
}

bool everyLineKeptShaped(const CaptionField &field)
{
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        if (!block.layout()->cacheEnabled())
            return false;
    return true;
}

TEST_P(CaptionFieldPaint, PaintsWhatAFreshFieldPaintsAfterTheChange)
{
    CaptionField kept;
    place(kept);
    const QImage before = painted(kept);
    GetParam().change(kept);
    const QImage after = painted(kept);

    CaptionField fresh;
    place(fresh);
    GetParam().change(fresh);
    EXPECT_TRUE(after == painted(fresh)) << "kept glyphs outlived the change";
    EXPECT_FALSE(after == before) << "the case must change the pixels, or stale glyphs would pass unseen";
    EXPECT_TRUE(everyLineKeptShaped(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CaptionFieldPaint,
    ::testing::Values(
        FieldCase{"setText", [](CaptionField &f) { f.setPlainText(QStringLiteral("second line")); }},
        FieldCase{"typed", [](CaptionField &f) {
                      QTextCursor cursor(f.document());
                      cursor.movePosition(QTextCursor::End);
                      cursor.insertText(QStringLiteral(" again"));
                  }},
        FieldCase{"newLine", [](CaptionField &f) {
                      QTextCursor cursor(f.document());
                      cursor.movePosition(QTextCursor::End);
                      cursor.insertText(QStringLiteral("\nand a second line"));
                  }},
        FieldCase{"wrapsWhenNarrower", [](CaptionField &f) { f.resize(60, 48); }},
        FieldCase{"font", [](CaptionField &f) {
                      QFont font = f.font();
                      font.setPixelSize(18);
                      f.setFont(font);
                  }},
        FieldCase{"textColour", [](CaptionField &f) {
                      QPalette palette = f.palette();
                      palette.setColor(QPalette::Text, Qt::red);
                      f.setPalette(palette);
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
