#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace pv {

class DesktopPortal;

/// What each source says about the three accessibility preferences; nothing where a source is silent.
struct PrefSources {
    std::optional<bool> settingReduceMotion{};       ///< QSettings "reduceMotion"
    std::optional<bool> desktopAnimationsEnabled{};  ///< portal org.gnome.desktop.interface enable-animations
    std::optional<double> kdeAnimationFactor{};      ///< kdeglobals [KDE] AnimationDurationFactor
    std::optional<bool> settingReduceTransparency{}; ///< QSettings "reduceTransparency"
    std::optional<bool> settingIncreasedContrast{};  ///< QSettings "increasedContrast"
    std::optional<bool> desktopHighContrast{};       ///< portal org.gnome.desktop.a11y.interface high-contrast
};

struct Prefs {
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increasedContrast = false;
    bool operator==(const Prefs &) const = default;
};

/// The first source that speaks wins: the app setting, then the desktop, else off.
Prefs resolvePrefs(const PrefSources &sources);

/// The user's motion, transparency and contrast preferences. GUI thread. `instance()` is the application's
/// (the real portal, the user's kdeglobals); tests build their own with a fake portal and a kdeglobals path.
class SystemPrefs final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY changed)
    Q_PROPERTY(bool increasedContrast READ increasedContrast NOTIFY changed)

public:
    /// Reads every source at once (each portal read blocks at most `DesktopPortal::readTimeoutMs`).
    /// `portal` may be null (no desktop); it is not owned and must outlive this object.
    SystemPrefs(DesktopPortal *portal, QString kdeGlobalsPath, QObject *parent = nullptr);

    static SystemPrefs &instance();

    bool reduceMotion() const { return m_prefs.reduceMotion; }
    bool reduceTransparency() const { return m_prefs.reduceTransparency; }
    bool increasedContrast() const { return m_prefs.increasedContrast; }

    /// Reads the sources again (after the app settings changed); emits `changed` when the outcome differs.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    PrefSources readSources() const;

    QPointer<DesktopPortal> m_portal;
    QString m_kdeGlobalsPath;
    Prefs m_prefs;
};

} // namespace pv
