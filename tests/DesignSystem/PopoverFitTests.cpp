// A popover keeps its panel inside the window as the panel's content changes: it grows with content shown
// while it is open, and a control that takes the focus in a panel too tall for the window scrolls into view.

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class PopoverFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        anchor = new QWidget(&window);
        anchor->setGeometry(20, 10, 30, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    /// True when `widget` lies whole inside the window, inside every widget around it.
    bool inSight(const QWidget *widget) const
    {
        for (const QWidget *around = widget->parentWidget(); around; around = around->parentWidget()) {
            if (!around->rect().contains(QRect(widget->mapTo(around, QPoint(0, 0)), widget->size())))
                return false;
            if (around == &window)
                return true;
        }
        return false;
    }

    QWidget window;
    QWidget *anchor = nullptr;
};

TEST_F(PopoverFit, ThePanelGrowsWithContentShownWhileItIsOpen)
{
    // The new content straight in the panel's layout, and inside a form, which scrolls its own content.
    for (const bool inForm : {false, true}) {
        auto *panel = new QWidget;
        panel->setFixedWidth(200);
        auto *layout = new QVBoxLayout(panel);
        auto *first = new QWidget;
        first->setFixedHeight(40);
        auto *later = new QWidget;
        later->setFixedHeight(120);
        later->hide();
        if (inForm) {
            auto *form = new pv::Form(panel, 0);
            QVBoxLayout *row = form->addSection()->addRow();
            row->addWidget(first);
            row->addWidget(later);
            layout->addWidget(form);
        } else {
            layout->addWidget(first);
            layout->addWidget(later);
        }
        QPointer<pv::PopoverLayer> layer = pv::PopoverLayer::open(&window, panel, anchor);
        const int before = panel->height();
        later->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->height() > before + 60 && inSight(later); }, 2000))
            << (inForm ? "in a form: " : "in the panel: ") << before << " → " << panel->height();
        EXPECT_TRUE(window.rect().contains(panel->geometry()));
        layer->dismiss();
    }
}

TEST_F(PopoverFit, AFocusedControlInAPanelTallerThanTheWindowScrollsIntoView)
{
    auto *panel = new QWidget;
    panel->setFixedWidth(240);
    auto *layout = new QVBoxLayout(panel);
    auto *form = new pv::Form(panel);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 12; ++i) {
        QVBoxLayout *row = form->addSection(QStringLiteral("Section %1").arg(i))->addRow();
        fields << new QLineEdit;
        row->addWidget(fields.last());
    }
    layout->addWidget(form);
    pv::PopoverLayer::open(&window, panel, anchor);
    EXPECT_LE(panel->height(), window.height() - 2 * pv::PopoverLayer::margin);
    EXPECT_TRUE(window.rect().contains(panel->geometry()));
    ASSERT_FALSE(inSight(fields.last()));
    fields.last()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inSight(fields.last()); }, 2000));
}

} // namespace
