/*
 * Merges the application's own settings, the desktop portal and KDE's global configuration into
 * three on/off preferences. Reading and deciding are separate: one step gathers what each source
 * says, and a pure function ranks the answers. The merged result is held as a snapshot, recomputed
 * on request or when the portal reports a change in a relevant group, and listeners hear of it
 * when the outcome differs.
 */
#include "DesignSystem/SystemPrefs.h"

#include "DesignSystem/DesktopPortal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pv {

namespace {

const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString a11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");

std::optional<bool> settingFlag(const QSettings &settings, const QString &key)
{
    // Tells a key that was never stored from one stored as false, so an explicit false still
    // overrides the desktop.
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key).toBool();
}

} // namespace

Prefs resolvePrefs(const PrefSources &s)
{
    Prefs prefs;
    // The desktop sources have opposite senses: animations enabled = false gives reduceMotion =
    // true, while a KDE factor of 0 gives true and 0.5 gives false.
    if (s.settingReduceMotion)
        prefs.reduceMotion = *s.settingReduceMotion;
    else if (s.desktopAnimationsEnabled)
        prefs.reduceMotion = !*s.desktopAnimationsEnabled;
    else if (s.kdeAnimationFactor)
        prefs.reduceMotion = *s.kdeAnimationFactor == 0.0;
    prefs.reduceTransparency = s.settingReduceTransparency.value_or(false);
    if (s.settingIncreasedContrast)
        prefs.increasedContrast = *s.settingIncreasedContrast;
    else
        prefs.increasedContrast = s.desktopHighContrast.value_or(false);
    return prefs;
}

SystemPrefs::SystemPrefs(DesktopPortal *portal, QString kdeGlobalsPath, QObject *parent)
    : QObject(parent), m_portal(portal), m_kdeGlobalsPath(std::move(kdeGlobalsPath))
{
    m_prefs = resolvePrefs(readSources());
    if (portal)
        connect(portal, &DesktopPortal::settingChanged, this, [this](const QString &group) {
            if (group == interfaceGroup || group == a11yGroup)
                refresh();
        });
}

SystemPrefs &SystemPrefs::instance()
{
    // Both objects are children of the application object, so it must exist before the first call.
    static DesktopPortal *portal = new DesktopPortal(QCoreApplication::instance());
    static SystemPrefs *prefs = new SystemPrefs(
        portal, QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals")),
        QCoreApplication::instance());
    return *prefs;
}

void SystemPrefs::refresh()
{
    const Prefs next = resolvePrefs(readSources());
    if (next == m_prefs)
        return;
    // Stored before the signal, so a slot that calls the getters sees the new values.
    m_prefs = next;
    Q_EMIT changed();
}

PrefSources SystemPrefs::readSources() const
{
    PrefSources sources;
    const QSettings settings;
    sources.settingReduceMotion = settingFlag(settings, QStringLiteral("reduceMotion"));
    sources.settingReduceTransparency = settingFlag(settings, QStringLiteral("reduceTransparency"));
    sources.settingIncreasedContrast = settingFlag(settings, QStringLiteral("increasedContrast"));
    if (m_portal) {
        // A stored setting outranks the portal in resolvePrefs, so the read, which can block, is
        // skipped without changing the outcome.
        if (!sources.settingReduceMotion)
            sources.desktopAnimationsEnabled =
                DesktopPortal::asBool(m_portal->read(interfaceGroup, QStringLiteral("enable-animations")));
        if (!sources.settingIncreasedContrast)
            sources.desktopHighContrast =
                DesktopPortal::asBool(m_portal->read(a11yGroup, QStringLiteral("high-contrast")));
    }
    if (!sources.settingReduceMotion && !sources.desktopAnimationsEnabled && !m_kdeGlobalsPath.isEmpty()
        && QFileInfo::exists(m_kdeGlobalsPath)) {
        const QSettings kde(m_kdeGlobalsPath, QSettings::IniFormat);
        // A missing or non-numeric value converts to 0.0, which would read as reduced motion; `ok`
        // keeps it out.
        bool ok = false;
        const double factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
        if (ok)
            sources.kdeAnimationFactor = factor;
    }
    return sources;
}

} // namespace pv
