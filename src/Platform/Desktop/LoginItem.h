#pragma once

#include <QString>

namespace pv {

/// Whether Pellovane starts when the user logs in: an XDG autostart entry, "pellovane.desktop" in the user's
/// autostart folder, that runs this program with `--background`. The entry counts as on when it exists and
/// does not say `Hidden=true`, whoever wrote it; only an entry marked `X-Pellovane-LoginItem=true` is ours to
/// replace or remove, so an entry the user made by hand is never changed. A plain value; any thread (each
/// call looks at the folder afresh).
class LoginItem {
public:
    /// The user's autostart folder ($XDG_CONFIG_HOME/autostart) and this program.
    LoginItem();
    /// `autostartFolder` and the absolute `program` the entry starts.
    LoginItem(QString autostartFolder, QString program);

    QString entryPath() const;
    bool isEnabled() const;
    /// Makes the login start on or off and returns whether it now is as wished. On writes our entry whole
    /// or not at all (an entry of someone else's that is on is left as it is); off removes our entry only.
    /// A failure (a folder that cannot be written, someone else's entry in the way) is logged with its reason.
    bool set(bool on) const;

    /// The Exec value of an entry that starts `program` with --background: the path quoted and escaped as
    /// the Desktop Entry Specification asks. Empty for a path no entry can carry (one with control characters).
    static QString execValue(const QString &program);

private:
    bool write() const;

    QString m_folder;
    QString m_program;
};

} // namespace pv
