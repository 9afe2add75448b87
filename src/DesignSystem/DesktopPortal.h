#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace pv {

/// The desktop's settings portal (org.freedesktop.portal.Settings) on the session bus. GUI thread. Without a
/// session bus or a portal every read answers nothing; nothing here throws.
class DesktopPortal : public QObject {
    Q_OBJECT

public:
    /// How long one read may block the GUI thread.
    static constexpr int readTimeoutMs = 250;

    explicit DesktopPortal(QObject *parent = nullptr);

    /// The value of `key` in `group`, with D-Bus variants unwrapped; nothing when nobody answers in time.
    virtual std::optional<QVariant> read(const QString &group, const QString &key);

    /// `value` with every nesting of D-Bus variants taken off (the portal wraps its answers once or twice).
    static QVariant unwrap(QVariant value);
    /// The answer as a boolean; a missing answer or one of another type is nothing.
    static std::optional<bool> asBool(const std::optional<QVariant> &answer);
    /// The answer as an unsigned 32-bit number; a missing answer or one of another type is nothing.
    static std::optional<uint> asUInt(const std::optional<QVariant> &answer);

Q_SIGNALS:
    /// A setting changed on the desktop; `value` is unwrapped.
    void settingChanged(const QString &group, const QString &key, const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

} // namespace pv
