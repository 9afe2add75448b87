// Every way a person changes an option changes the model alike: a click, a key, or a screen reader acting
// through the accessibility interface (its action on a button, its value on a slider: what the accessibility
// bus calls). The controls are the real ones of the strips and option panels, over a real application model.

#include "App/Updater.h"
#include "Model/ToolIds.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Components/WatermarkChips.h"
#include "UI/Components/WatermarkLayerCard.h"
#include "UI/Images/CompressImagePanel.h"
#include "UI/PDF/PdfPagesPanel.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/ExtractAudioPanel.h"
#include "UI/Video/VideoConvertPanel.h"

#include "App/AppModel.h"
#include "App/Settings.h"
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "DesignSystem/Kit/Animator.h"

#include "Support/TestSandbox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ways of acting on a control. `assistTwice` runs the accessibility action a second time once
// the first has reached the model.
enum class Path { click, key, assist, assistTwice };

const char *pathName(Path path)
{
    // There is no default label, so compilers that warn about unhandled enumerators will point
    // here when a path is added. The final return covers values outside the enum.
    switch (path) {
    case Path::click:
        return "click";
    case Path::key:
        return "key";
    case Path::assist:
        return "assist";
    case Path::assistTwice:
        return "assistTwice";
    }
    return "?";
}

// One row of the table below. The members are plain function pointers, so the lambdas can't
// capture anything and get all their state from their arguments. `wanted` must differ from what
// `read` gives before the action, or the test stops. `role` is both an expected result and the
// value that decides which paths the row is given.
struct ControlCase {
    const char *name;
    /// Builds the control's owner over the model, inside `parent`.
    QWidget *(*build)(AppModel &app, QWidget *parent);
    /// The object name of the button or `LabeledSlider` acted on.
    const char *control;
    /// The setting the control writes, as text.
    QString (*read)(const AppModel &app);
    const char *wanted;
    /// How assistive technology reads the control.
    QAccessible::Role role;
};

const ControlCase controlCases[] = {
    {"StripTile",
     [](AppModel &app, QWidget *parent) { return CompressStrip::destinations(app, *app.toolModel<CompressModel>(ToolIds::videoCompress), CompressStrip::tiles())(parent); },
     "presetTiles.discord",
     [](const AppModel &app) { return CompressPresets::toString(app.toolModel<CompressModel>(ToolIds::videoCompress)->options().preset); }, "discord",
     QAccessible::RadioButton},
    {"RadioRow",
     [](AppModel &app, QWidget *parent) -> QWidget * { return new VideoConvertInspector(*app.toolModel<ConvertVideoModel>(ToolIds::videoConvert), parent); },
     "optionRadioList.hevc",
     [](const AppModel &app) { return ConvertCodecs::toString(app.toolModel<ConvertVideoModel>(ToolIds::videoConvert)->options().codec); }, "hevc",
     QAccessible::RadioButton},
    {"Segment",
     [](AppModel &app, QWidget *parent) -> QWidget * { return new ExtractAudioInspector(*app.toolModel<ExtractAudioModel>(ToolIds::videoExtractAudio), parent); },
     "segmented.mp3",
     [](const AppModel &app) { return ExtractAudioFormats::toString(app.toolModel<ExtractAudioModel>(ToolIds::videoExtractAudio)->options().format); }, "mp3",
     QAccessible::RadioButton},
    {"Switch",
     [](AppModel &app, QWidget *parent) -> QWidget * {
         return new CompressImageInspector(app, *app.toolModel<ImageCompressModel>(ToolIds::imageCompress), {ImageFormat::jpeg}, parent);
     },
     "compressImageInspector.stripGPS",
     [](const AppModel &app) { return QString::fromLatin1(app.toolModel<ImageCompressModel>(ToolIds::imageCompress)->options().stripGPS ? "on" : "off"); }, "on",
     QAccessible::CheckBox},
    {"Chip",
     [](AppModel &app, QWidget *parent) { return WatermarkChips::make(*app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark), QStringLiteral("chips"), parent); },
     "chips.text",
     [](const AppModel &app) { return QString::fromLatin1(app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark)->spec().textEnabled ? "on" : "off"); }, "on",
     QAccessible::CheckBox},
    {"TextStyleToggle",
     [](AppModel &app, QWidget *parent) -> QWidget * {
         // Adds the text layer before the card for that layer is built. Italic is left alone, so
         // it still reads `off` when the test begins.
         app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark)->addText();
         return new WatermarkLayerCard(*app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark), WatermarkTarget::text, QStringLiteral("card"), Qt::black, parent);
     },
     "card.italic",
     [](const AppModel &app) { return QString::fromLatin1(app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark)->spec().textItalic ? "on" : "off"); }, "on",
     QAccessible::CheckBox},
    {"Slider",
     [](AppModel &app, QWidget *parent) -> QWidget * {
         // Selects the split mode before the panel is built, since the test requires the slider to
         // be visible. The wanted 11 is one step up from a starting value of 10, because both the
         // key and the accessibility path raise the value by one.
         PdfPagesOptions options = app.toolModel<PdfPagesModel>(ToolIds::pdfPages)->options();
         options.mode = PdfOutputMode::splitEveryN;
         app.toolModel<PdfPagesModel>(ToolIds::pdfPages)->setOptions(options);
         return new PdfPagesInspector(app, *app.toolModel<PdfPagesModel>(ToolIds::pdfPages), parent);
     },
     "pdfPagesInspector.splitEvery",
     [](const AppModel &app) { return QString::number(app.toolModel<PdfPagesModel>(ToolIds::pdfPages)->options().splitEvery); }, "11",
     QAccessible::Slider},
};

struct PathCase {
    const ControlCase *control;
    Path path;
};

bool isSlider(const ControlCase &c) { return c.role == QAccessible::Slider; }

// Combines each control with the paths that suit it. The three radio buttons get four paths, the
// three check boxes three and the slider two, which makes 12 + 9 + 2 = 23 cases. The stored
// pointers stay valid because the table has static storage.
std::vector<PathCase> pathCases()
{
    std::vector<PathCase> cases;
    for (const ControlCase &c : controlCases) {
        // A click acts on a position along the slider and not as a single step, so it has no fixed
        // result to compare with `wanted`.
        if (!isSlider(c))
            cases.push_back({&c, Path::click});
        cases.push_back({&c, Path::key});
        cases.push_back({&c, Path::assist});
        // Acting again on the chosen option of a group keeps it chosen.
        if (c.role == QAccessible::RadioButton)
            cases.push_back({&c, Path::assistTwice});
    }
    return cases;
}

// Gives each case its own settings object, application model and host window, so widgets and model
// state aren't carried over from one control to the next.
class ControlPaths : public TestSandbox, public ::testing::WithParamInterface<PathCase> {
protected:
    void SetUp() override
    {
        // The sandbox comes first because the settings path is taken from it.
        TestSandbox::SetUp();
        pv::Animator::setInstant(true);
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        app = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
    }
    void TearDown() override
    {
        // Takes things down in reverse order of dependence: the widgets refer to models owned by
        // `app`, and `app` was built over `settings`. All of them are gone before the sandbox is
        // torn down.
        host.reset();
        app.reset();
        settings.reset();
        TestSandbox::TearDown();
    }

    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<QWidget> host;
};

// Acts on the control through its accessibility interface, without any mouse or key event. It
// returns void because the fatal assertions need that. Such a failure leaves only this helper, and
// the calling test carries on to its own checks.
void assist(QWidget *control)
{
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(element, nullptr);
    // Sliders are changed through their value, other controls through a named action. The caller
    // must pass the inner QSlider, since a LabeledSlider would fail this cast and be treated as a
    // button.
    if (auto *slider = qobject_cast<QSlider *>(control)) {
        QAccessibleValueInterface *value = element->valueInterface();
        ASSERT_NE(value, nullptr);
        value->setCurrentValue(slider->value() + 1);
        return;
    }
    QAccessibleActionInterface *actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    // The first action is what a screen reader's "activate" runs.
    actions->doAction(actions->actionNames().constFirst());
}

// Builds the control, acts on it by one path, then checks three views of the result: the setting
// in the model, the state of the widget and what the accessibility interface reports.
TEST_P(ControlPaths, ChangeTheModelAsAClickDoes)
{
    const ControlCase &c = *GetParam().control;
    const Path path = GetParam().path;
    host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(host.get());
    layout->addWidget(c.build(*app, host.get()));
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));

    QWidget *control = host->findChild<QWidget *>(QLatin1String(c.control));
    ASSERT_NE(control, nullptr) << c.control;
    // A LabeledSlider is a wrapper, and its inner slider is what takes keys and accessibility
    // calls. `labeled` stays set and later selects the key to press and the final checks.
    auto *labeled = qobject_cast<LabeledSlider *>(control);
    if (labeled)
        control = labeled->slider();
    ASSERT_TRUE(control->isVisible());
    const QString before = c.read(*app);
    // Without this, a setting that already had the wanted value would let the case pass even if
    // the control did nothing.
    ASSERT_NE(before, QLatin1String(c.wanted));

    switch (path) {
    case Path::click:
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        break;
    case Path::key:
        control->setFocus();
        // Right moves a slider up by one step, and Space presses a button. Both go to the control
        // that has just been given focus.
        QTest::keyClick(control, labeled ? Qt::Key_Right : Qt::Key_Space);
        break;
    case Path::assistTwice:
        assist(control);
        // The second action must meet an option that is already chosen, so the first has to reach
        // the model before the case falls through. An option that toggled would be switched off by
        // the second action and fail the wait below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.read(*app) == QLatin1String(c.wanted); })) << c.read(*app).toStdString();
        [[fallthrough]];
    case Path::assist:
        assist(control);
        break;
    }
    // Waits on what the person would see change (an action may reach the model a moment later).
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.read(*app) == QLatin1String(c.wanted); })) << c.read(*app).toStdString();

    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), c.role);
    if (labeled) {
        // The value text follows the value the slider wrote.
        EXPECT_TRUE(QTest::qWaitFor([&] { return labeled->valueText() == QLatin1String(c.wanted); }))
            << labeled->valueText().toStdString();
    } else {
        // The control shows the model's new state, and says so.
        EXPECT_TRUE(static_cast<QAbstractButton *>(control)->isChecked());
        // The widget's own flag and its accessible state are checked separately, as a control can
        // look checked without reporting it. The cast above holds because each row other than the
        // slider's names a button.
        EXPECT_TRUE(element->state().checkable);
        EXPECT_TRUE(element->state().checked);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlPaths, ::testing::ValuesIn(pathCases()),
                         [](const ::testing::TestParamInfo<PathCase> &info) {
                             // Gives names such as `Switch_key` or `Segment_assistTwice`.
                             // GoogleTest requires them to be unique and made only of letters,
                             // digits and underscores, so the `name` of a new row has to follow
                             // that.
                             return std::string(info.param.control->name) + "_" + pathName(info.param.path);
                         });

} // namespace
