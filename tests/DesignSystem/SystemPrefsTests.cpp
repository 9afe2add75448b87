/*
 * Checks how the motion, transparency, contrast and light/dark choices are settled from several
 * sources: the app's own QSettings, the desktop portal and a kdeglobals file. Some tests feed
 * tables to pure functions; others build real SystemPrefs and Appearance objects over FakePortal,
 * whose answers go through the same unwrapping as nested D-Bus variants. Settings and the
 * application palette are shared by the whole process, so a test that writes them has to put them
 * back, in its body or in the fixture's TearDown.
 */
#include "DesignSystem/Appearance.h"
#include "DesignSystem/DesktopPortal.h"
#include "DesignSystem/SystemPrefs.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using pv::DesktopPortal;

// Each pass wraps the previous result once more, so depth 0 returns the value as it came and depth
// 2 gives a variant inside a variant.
QVariant nested(const QVariant &value, int depth)
{
    QVariant result = value;
    for (int i = 0; i < depth; ++i)
        result = QVariant::fromValue(QDBusVariant(result));
    return result;
}

// Answers from a table, wrapped twice as the portal's Read does.
class FakePortal final : public DesktopPortal {
public:
    // Keyed "group/key", as in "org.freedesktop.appearance/color-scheme"; a key left out plays a
    // portal that has no answer.
    QHash<QString, QVariant> answers;

    std::optional<QVariant> read(const QString &group, const QString &key) override
    {
        const QString name = group + QLatin1Char('/') + key;
        // Without this check a missing key would come back as an invalid QVariant, which is a
        // reply, and not as silence.
        if (!answers.contains(name))
            return std::nullopt;
        return unwrap(nested(answers.value(name), 2));
    }
};

TEST(SystemPrefs, TheFirstSourceThatSpeaksWins)
{
    struct Case {
        const char *name;
        pv::PrefSources sources;
        // The flags stand in the order motion, transparency, contrast; {} means none of them is
        // on.
        pv::Prefs expected;
    };
    // The designated initialisers set just the named sources and the others stay silent. The app
    // setting outranks the desktop, and the desktop outranks KDE: in "desktop beats kde" a factor
    // of 0.0 alone would reduce motion, but the desktop's true wins. A factor of 0.5 does not
    // count as reduced.
    const Case cases[] = {
        {"all silent", {}, {false, false, false}},
        {"desktop animations off", {.desktopAnimationsEnabled = false}, {true, false, false}},
        {"setting beats desktop", {.settingReduceMotion = false, .desktopAnimationsEnabled = false}, {}},
        {"desktop beats kde", {.desktopAnimationsEnabled = true, .kdeAnimationFactor = 0.0}, {}},
        {"kde factor 0", {.kdeAnimationFactor = 0.0}, {true, false, false}},
        {"kde factor 0.5", {.kdeAnimationFactor = 0.5}, {}},
        {"transparency from the setting only", {.settingReduceTransparency = true}, {false, true, false}},
        {"high contrast desktop", {.desktopHighContrast = true}, {false, false, true}},
        {"contrast setting beats desktop", {.settingIncreasedContrast = false, .desktopHighContrast = true}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pv::resolvePrefs(c.sources), c.expected) << c.name;
}

TEST(SystemPrefs, ReadsThePortalWithTypeChecksThenKdeGlobals)
{
    QTemporaryDir dir;
    const QString kdeGlobals = dir.filePath(QStringLiteral("kdeglobals"));
    QFile file(kdeGlobals);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[KDE]\nAnimationDurationFactor=0\n");
    // Closing flushes the buffered text; SystemPrefs reads the file by its path and could
    // otherwise find it empty.
    file.close();

    FakePortal portal;
    portal.answers.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    portal.answers.insert(QStringLiteral("org.gnome.desktop.a11y.interface/high-contrast"), true);
    // The portal's key has the opposite sense: animations that are not enabled mean reduced
    // motion.
    EXPECT_TRUE(pv::SystemPrefs(&portal, QString()).reduceMotion());
    EXPECT_TRUE(pv::SystemPrefs(&portal, QString()).increasedContrast());

    // A reply of the wrong type is no reply: the KDE setting decides.
    portal.answers.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), QStringLiteral("false"));
    // An int 1 is not a bool, and contrast has no KDE value to fall back on, so it ends up off.
    portal.answers.insert(QStringLiteral("org.gnome.desktop.a11y.interface/high-contrast"), 1);
    EXPECT_TRUE(pv::SystemPrefs(&portal, kdeGlobals).reduceMotion());
    EXPECT_FALSE(pv::SystemPrefs(&portal, QString()).reduceMotion());
    EXPECT_FALSE(pv::SystemPrefs(&portal, QString()).increasedContrast());

    // A stored false is an answer and not an unset value: it beats the factor 0 in kdeglobals.
    QSettings().setValue(QStringLiteral("reduceMotion"), false);
    EXPECT_FALSE(pv::SystemPrefs(&portal, kdeGlobals).reduceMotion()) << "the app setting comes first";
    // Left in place, the key would outrank the portal and KDE in tests that run later.
    QSettings().remove(QStringLiteral("reduceMotion"));
}

TEST(DesktopPortal, UnwrapsNestedVariantsAndChecksTypes)
{
    EXPECT_EQ(DesktopPortal::unwrap(nested(uint(1), 3)), QVariant(uint(1)));
    EXPECT_EQ(DesktopPortal::asUInt(nested(uint(2), 0)), 2u);
    // QVariant itself would convert the text "2" to a number; asUInt looks at the type and
    // refuses, as asBool does with the int 1 below.
    EXPECT_EQ(DesktopPortal::asUInt(QVariant(QStringLiteral("2"))), std::nullopt);
    EXPECT_EQ(DesktopPortal::asBool(QVariant(1)), std::nullopt);
    EXPECT_EQ(DesktopPortal::asBool(std::nullopt), std::nullopt);
}

TEST(Appearance, ReadsItsSettingAndAnUnknownValueMeansSystem)
{
    const std::pair<QString, pv::Appearance::Mode> cases[] = {
        {QStringLiteral("light"), pv::Appearance::Mode::light},
        {QStringLiteral("dark"), pv::Appearance::Mode::dark},
        {QStringLiteral("system"), pv::Appearance::Mode::system},
        {QStringLiteral("sepia"), pv::Appearance::Mode::system},
        {QString(), pv::Appearance::Mode::system},
    };
    for (const auto &[value, mode] : cases)
        EXPECT_EQ(pv::Appearance::modeFromSetting(value), mode) << value.toStdString();
}

TEST(Appearance, PortalColourSchemeOneIsDarkTwoIsLight)
{
    // Besides 1 and 2 nothing decides: 0, a "1" sent as text and an invalid reply all leave the
    // choice open.
    const std::pair<QVariant, std::optional<bool>> cases[] = {
        {nested(uint(1), 2), true}, {nested(uint(2), 2), false}, {nested(uint(0), 2), std::nullopt},
        {nested(QStringLiteral("1"), 1), std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const auto &[reply, dark] : cases)
        EXPECT_EQ(pv::Appearance::darkFromPortal(DesktopPortal::unwrap(reply)), dark) << reply.typeName();
}

class AppearanceApply : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so neither the stored mode nor a dark palette leaks into
    // the next test.
    void TearDown() override
    {
        QSettings().remove(QStringLiteral("appearance"));
        QApplication::setPalette(saved);
    }
    static bool appIsDark() { return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5; }

    // Initialised when the fixture is built, hence before the test body can change the palette.
    QPalette saved = QApplication::palette();
};

TEST_F(AppearanceApply, TheSettingAndThePortalChooseTheApplicationPalette)
{
    FakePortal portal;
    pv::Appearance appearance(&portal);
    QSettings().setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    appearance.apply();
    EXPECT_TRUE(appIsDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), Palette::accent);

    QSettings().setValue(QStringLiteral("appearance"), QStringLiteral("system"));
    // The palette is still dark from the step before, so a light result proves that the portal was
    // asked.
    portal.answers.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), uint(2));
    appearance.apply();
    EXPECT_FALSE(appIsDark());
    portal.answers.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), uint(1));
    appearance.apply();
    EXPECT_TRUE(appIsDark());
}

TEST_F(AppearanceApply, WithoutASessionBusTheSystemSchemeIsThePlatformsAndNothingFails)
{
    if (QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a session bus is present; this case is about its absence";
    // Taken before apply(), as the value that must still hold afterwards.
    const bool platformDark = appIsDark();
    DesktopPortal portal;
    EXPECT_EQ(portal.read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")), std::nullopt);
    pv::Appearance appearance(&portal);
    appearance.apply(pv::Appearance::Mode::system);
    EXPECT_EQ(appIsDark(), platformDark);
}

} // namespace
