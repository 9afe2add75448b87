/*
 * Checks what assistive technology is told about text that widgets paint themselves, and about
 * tooltips. The first tests ask Qt's accessibility interface for the role and name of a label and
 * of a bare widget that only supplies its painted text. The tooltip cases then pass plain
 * sentences, some of which look like markup, and compare both the text on show and the accessible
 * description with the original.
 */
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"

#include <QAccessible>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Reads the name at the moment of the call, so it can be asked again after a change. The interface
// belongs to Qt's cache and must not be deleted here.
QString nameOf(QObject *object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }

// (Announcing a changed name needs a platform with accessibility, which the offscreen one is not.)
TEST(PaintedText, ALabelReadsAsStaticTextNamedByItsText)
{
    pv::Label label(QStringLiteral("Drop anything to begin"), pv::TypeToken::displayM);
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(&label), QStringLiteral("Drop anything to begin"));

    label.setText(QStringLiteral("2 of 3 done"));
    EXPECT_EQ(nameOf(&label), QStringLiteral("2 of 3 done"));

    // Comes last because a name set this way hides the label's text from then on.
    label.setAccessibleName(QStringLiteral("Two of three done"));
    EXPECT_EQ(nameOf(&label), QStringLiteral("Two of three done")) << "a name set on the widget wins";
}

// A widget class without its own meta-object reads as its painted text too, not as a plain QWidget.
class Figure final : public QWidget, public pv::PaintedText {
public:
    QString paintedText() const override { return QStringLiteral("1.2 MB"); }
};

TEST(PaintedText, AWidgetWithoutItsOwnMetaObjectIsStaticTextToo)
{
    // Its meta-object is still that of QWidget, so the class name cannot set it apart; only the
    // PaintedText base can.
    Figure figure;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&figure)->role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(&figure), QStringLiteral("1.2 MB"));
}

struct ToolTipCase {
    const char *name;
    const char *text;
};

class PlainToolTips : public ::testing::TestWithParam<ToolTipCase> {};

// The tooltip shows the sentence as written, markup-looking or not, and screen readers get the sentence.
TEST_P(PlainToolTips, ShowTheSentenceAndDescribeWithIt)
{
    const QString text = QString::fromUtf8(GetParam().text);
    QWidget widget;
    pv::setPlainToolTip(&widget, text);
    QString shown = widget.toolTip();
    // Follows Qt's own choice between plain and rich tooltips, then reads back what a rich one
    // would show. Unescaped, "a & b <b>c</b>" would come back as "a & b c" and fail the
    // comparison.
    if (Qt::mightBeRichText(shown)) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    EXPECT_EQ(shown, text);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Description), text);
    if (!Qt::mightBeRichText(text)) {
        EXPECT_EQ(widget.toolTip(), text) << "plain stays plain";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PlainToolTips,
                         ::testing::Values(ToolTipCase{"sentence", "Drag the file anywhere"},
                                           ToolTipCase{"ampersand", "Email · Under 25 MB & more"},
                                           ToolTipCase{"tagLikeName", "/home/al/<img src=x>.mp4"},
                                           ToolTipCase{"markup", "a & b <b>c</b>"},
                                           ToolTipCase{"empty", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
