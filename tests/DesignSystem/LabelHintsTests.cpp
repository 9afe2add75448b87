#include "DesignSystem/Kit/Label.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A label keeps its measured hints; each kind of change must leave it measuring exactly what a label made
// fresh with the same settings measures.
struct HintCase {
    const char *name;
    std::function<void(pv::Label &)> change;
    bool changesHints; // whether the change moves a hint, so a stale one would show
};

class LabelHints : public ::testing::TestWithParam<HintCase> {};

struct Measured {
    QSize size;
    QSize minimum;
    QList<int> heights; // at several widths, asked in an order unlike the first pass
    bool operator==(const Measured &) const = default;
};

Measured measure(const pv::Label &label, const QList<int> &widths)
{
    Measured out{label.sizeHint(), label.minimumSizeHint(), {}};
    for (const int width : widths)
        out.heights << label.heightForWidth(width);
    return out;
}

void PrintTo(const Measured &m, std::ostream *os)
{
    *os << "size " << m.size.width() << "x" << m.size.height() << ", minimum " << m.minimum.width() << "x"
        << m.minimum.height() << ", heights";
    for (const int h : m.heights)
        *os << " " << h;
}

const QString first = QStringLiteral("Caption 12 of 200 in English");

TEST_P(LabelHints, StayEqualToAFreshMeasurementAfterTheChange)
{
    pv::Label label(first, pv::TypeToken::body);
    const Measured before = measure(label, {400, 90, 40}); // fills the kept hints
    GetParam().change(label);
    const Measured kept = measure(label, {40, 400, 90});

    pv::Label fresh(first, pv::TypeToken::body);
    GetParam().change(fresh);
    EXPECT_EQ(kept, measure(fresh, {40, 400, 90}));
    if (GetParam().changesHints) {
        EXPECT_NE(kept, before) << "the case must move a hint, or a stale one would pass unseen";
    }
}

const QString longer = QStringLiteral("Listening and writing captions, made entirely on your computer");

INSTANTIATE_TEST_SUITE_P(
    Changes, LabelHints,
    ::testing::Values(
        HintCase{"text", [](pv::Label &l) { l.setText(longer); }, true},
        HintCase{"token", [](pv::Label &l) { l.setToken(pv::TypeToken::displayM); }, true},
        HintCase{"fontOverride", [](pv::Label &l) { l.setFontOverride(22, QFont::Bold); }, true},
        HintCase{"monoDigits", [](pv::Label &l) { l.setText(QStringLiteral("1111 of 1111")); l.setMonoDigits(true); }, true},
        HintCase{"elideNone", [](pv::Label &l) { l.setElide(Qt::ElideNone); }, true},
        HintCase{"wrapWithoutLimit", [](pv::Label &l) { l.setText(longer); l.setMaxLines(0); }, true},
        HintCase{"wrapTwoLines", [](pv::Label &l) { l.setText(longer); l.setMaxLines(2); }, true},
        HintCase{"contentsMargins", [](pv::Label &l) { l.setMaxLines(0); l.setContentsMargins(4, 6, 8, 10); }, true},
        HintCase{"underline", [](pv::Label &l) { l.setUnderline(true); }, false},
        HintCase{"widgetFont", [](pv::Label &l) { QFont f = l.font(); f.setPointSize(40); l.setFont(f); }, false},
        HintCase{"palette", [](pv::Label &l) { QPalette p = l.palette(); p.setColor(QPalette::WindowText, Qt::red); l.setPalette(p); }, false},
        HintCase{"styleSheet", [](pv::Label &l) { l.setStyleSheet(QStringLiteral("font-size: 40px; padding: 9px;")); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A wrapping label asked at a new width measures that width, not the last one it kept.
TEST(LabelHints, HeightForWidthFollowsTheWidthAsked)
{
    pv::Label label(longer, pv::TypeToken::body);
    label.setMaxLines(0);
    const int wide = label.heightForWidth(1000);
    const int narrow = label.heightForWidth(60);
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(label.heightForWidth(1000), wide);
    EXPECT_EQ(label.heightForWidth(60), narrow);
}

/// Counts the layout requests a widget receives.
class LayoutRequests final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

// A figure whose new text measures the same keeps the window's layout as it is; one that grows asks again.
TEST(LabelHints, ATextOfTheSameSizeLeavesTheLayoutAlone)
{
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *percent = new pv::Label(QStringLiteral("42%"), pv::TypeToken::secondary, &window);
    percent->setMonoDigits(true);
    row->addWidget(percent);
    window.show();
    QCoreApplication::processEvents();
    LayoutRequests requests;
    window.installEventFilter(&requests);

    percent->setText(QStringLiteral("57%"));
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    pv::Label fresh(QStringLiteral("57%"), pv::TypeToken::secondary);
    fresh.setMonoDigits(true);
    EXPECT_EQ(percent->sizeHint(), fresh.sizeHint());

    percent->setText(QStringLiteral("100%"));
    QCoreApplication::processEvents();
    EXPECT_GE(requests.count, 1);
    EXPECT_EQ(row->itemAt(0)->sizeHint(), percent->sizeHint()) << "the layout took the new size";
}

} // namespace
