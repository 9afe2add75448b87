#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace pv {

class DesktopPortal;

/// Installs the application palette for the chosen colour scheme and follows the desktop when the choice is
/// "system". GUI thread; needs a QApplication. Colours are resolved by each widget from its own palette, so
/// a palette change repaints everything.
class Appearance final : public QObject {
    Q_OBJECT

public:
    /// The QSettings "appearance" values.
    enum class Mode { system, light, dark };

    /// `portal` may be null (no desktop); it is not owned and must outlive this object. The platform's
    /// palette is read now, for "system" when the portal has no answer.
    explicit Appearance(DesktopPortal *portal, QObject *parent = nullptr);

    /// "light" and "dark" as written; anything else, missing included, is `system`.
    static Mode modeFromSetting(const QString &value);
    /// The portal's colour-scheme answer: 1 dark, 2 light; anything else (0, wrong type, none) is nothing.
    static std::optional<bool> darkFromPortal(const std::optional<QVariant> &answer);
    /// The full application palette of one scheme (Window, WindowText, Base, Text, Button, Highlight, …).
    static QPalette makePalette(bool dark);

    /// Reads the setting (and for "system" the desktop) and installs the matching palette.
    void apply();
    /// Installs `mode` without reading the setting (tests, the settings window's live preview).
    void apply(Mode mode);
    bool isDark() const { return m_dark; }

Q_SIGNALS:
    void schemeChanged(bool dark);

private:
    bool systemIsDark() const;

    QPointer<DesktopPortal> m_portal;
    bool m_platformDark = false;
    Mode m_mode = Mode::system;
    bool m_dark = false;
};

} // namespace pv
