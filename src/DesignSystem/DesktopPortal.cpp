/*
 * Reads desktop settings with blocking D-Bus calls and forwards change signals. Both ways pass
 * through unwrap(), so a value read and a value signalled arrive in the same plain form, ready for
 * the strict typed readers asBool() and asUInt().
 */
#include "DesignSystem/DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>

namespace pv {

namespace {

Q_LOGGING_CATEGORY(lcPortal, "pellovane.portal")

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

} // namespace

DesktopPortal::DesktopPortal(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // SLOT() names the slot as text resolved at run time, so a change to onSettingChanged's
    // parameters must be repeated here.
    if (bus.isConnected())
        bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<QVariant> DesktopPortal::read(const QString &group, const QString &key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, readTimeoutMs);
    // A timeout also comes back as an error message, so the type check covers it; the empty check
    // guards constFirst() below.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // A desktop without this setting answers with an error: that is an answer of "no preference".
        qCDebug(lcPortal) << "no portal answer for" << group << key << reply.errorName() << reply.errorMessage();
        return std::nullopt;
    }
    return unwrap(reply.arguments().constFirst());
}

QVariant DesktopPortal::unwrap(QVariant value)
{
    // A uint wrapped twice takes two passes; a plain value takes none.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<bool> DesktopPortal::asBool(const std::optional<QVariant> &answer)
{
    // The exact type is required because toBool() would convert, turning a uint 1 into true.
    if (!answer || answer->metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return answer->toBool();
}

std::optional<uint> DesktopPortal::asUInt(const std::optional<QVariant> &answer)
{
    if (!answer || answer->metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    return answer->toUInt();
}

void DesktopPortal::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // variant() takes off the wrapper the signal itself carries, unwrap() whatever is nested
    // inside.
    Q_EMIT settingChanged(group, key, unwrap(value.variant()));
}

} // namespace pv
