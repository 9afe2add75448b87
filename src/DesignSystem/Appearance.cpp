/*
 * Decides between light and dark and installs the matching application palette. `apply` takes the
 * mode from the settings or the caller, and in system mode asks `systemIsDark`, which tries the
 * desktop portal, then Qt's style hints, then the palette seen at construction. Change signals
 * from the first two sources lead back into `apply`, but only while the mode is system.
 */
#include "DesignSystem/Appearance.h"

#include "DesignSystem/DesktopPortal.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QApplication>
#include <QSettings>
#include <QStyleHints>

namespace pv {

namespace {

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

// The platform palette is sampled here because the first `apply` replaces the application's
// palette; sampled later, it would reflect this class's own colours. The portal may be null, which
// skips that source.
Appearance::Appearance(DesktopPortal *portal, QObject *parent)
    : QObject(parent), m_portal(portal),
      m_platformDark(QApplication::palette().color(QPalette::Window).lightnessF() < 0.5)
{
    if (portal)
        connect(portal, &DesktopPortal::settingChanged, this,
                [this](const QString &group, const QString &key) {
                    // With a fixed light or dark mode a change on the desktop is ignored.
                    if (group == appearanceGroup && key == colorSchemeKey && m_mode == Mode::system)
                        apply(Mode::system);
                });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The portal and this signal may both report one change; the second `apply` then sets the same
    // palette and emits nothing.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] {
        if (m_mode == Mode::system)
            apply(Mode::system);
    });
#endif
}

Appearance::Mode Appearance::modeFromSetting(const QString &value)
{
    if (value == QLatin1String("light"))
        return Mode::light;
    if (value == QLatin1String("dark"))
        return Mode::dark;
    // A missing or unknown setting follows the system.
    return Mode::system;
}

std::optional<bool> Appearance::darkFromPortal(const std::optional<QVariant> &answer)
{
    // The portal standard uses 1 for dark and 2 for light. Other answers, including 0 for no
    // preference or no answer, give none so that the caller tries its next source.
    const std::optional<uint> scheme = DesktopPortal::asUInt(answer);
    if (scheme == 1u)
        return true;
    if (scheme == 2u)
        return false;
    return std::nullopt;
}

QPalette Appearance::makePalette(bool dark)
{
    const QColor window = Palette::windowBackground.pick(dark);
    const QColor text = Palette::fg.pick(dark);
    const QColor base = dark ? hex(0x232427) : hex(0xFFFFFF);
    const QColor button = dark ? hex(0x2E2F33) : hex(0xF7F6F4);
    const QColor disabledText = Palette::tertiaryLabel.pick(dark);

    QPalette palette;
    // Setting a role without naming a group writes it for the active, inactive and disabled groups
    // together.
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, Palette::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, Palette::accent);
    palette.setColor(QPalette::PlaceholderText, Palette::tertiaryLabel.pick(dark));
    palette.setColor(QPalette::ToolTipBase, Palette::glassSolid.pick(dark));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Light, dark ? hex(0x3A3B3F) : hex(0xFFFFFF));
    palette.setColor(QPalette::Midlight, dark ? hex(0x333438) : hex(0xE4E3E0));
    palette.setColor(QPalette::Mid, dark ? hex(0x2A2B2E) : hex(0xCFCECB));
    palette.setColor(QPalette::Dark, dark ? hex(0x141518) : hex(0xA9A8A5));
    palette.setColor(QPalette::Shadow, hex(0x000000));
    // The disabled overrides must follow the general assignments above, which would otherwise
    // overwrite them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Palette::tertiaryLabel.pick(dark));
    return palette;
}

void Appearance::apply()
{
    // A default `QSettings` uses the application's organisation and name, so these must be set
    // before this call.
    apply(modeFromSetting(QSettings().value(QStringLiteral("appearance")).toString()));
}

void Appearance::apply(Mode mode)
{
    m_mode = mode;
    const bool dark = mode == Mode::dark || (mode == Mode::system && systemIsDark());
    // The palette is installed even when darkness is unchanged, and before the signal, so
    // listeners already see the new colours.
    QApplication::setPalette(makePalette(dark));
    if (dark != m_dark) {
        m_dark = dark;
        Q_EMIT schemeChanged(dark);
    }
}

bool Appearance::systemIsDark() const
{
    if (m_portal) {
        if (const std::optional<bool> dark = darkFromPortal(m_portal->read(appearanceGroup, colorSchemeKey)))
            return *dark;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    // An unknown scheme says nothing about light or dark, so it falls through to the sampled
    // palette.
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    return m_platformDark;
}

} // namespace pv
