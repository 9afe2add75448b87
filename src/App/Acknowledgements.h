#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// One credit for open-source software or a model the application ships or runs. Identified by `name`.
struct Acknowledgement {
    QString name;
    /// The version in use, when known (found when the application was configured).
    std::optional<QString> version;
    /// One or two sentences on what the application uses it for.
    QString purpose;
    /// The licence's short name.
    QString license;
    /// The file name of the full licence text in the licences folder.
    QString licenseFile;
    QUrl homepage;
    /// An extra notice shown under the links.
    std::optional<QString> notice;
    /// Where the exact source code can be downloaded.
    std::optional<QUrl> sourceURL;

    const QString &id() const { return name; }

    /// The licence text from the first of `folders` that holds `licenseFile`, read as UTF-8; none when no
    /// folder holds it, it cannot be read or it is not valid UTF-8. Reads the disk: call it off the GUI
    /// thread. Any thread.
    std::optional<QString> licenseText(const QStringList &folders) const;

    bool operator==(const Acknowledgement &) const = default;
};

/// The credits the acknowledgements screen lists. Built once on first use; any thread.
namespace Acknowledgements {

/// Every credit, in the order the screen lists them.
const QList<Acknowledgement> &all();

/// Where the LAME source that Pellovane's lame program was built from can be downloaded: Debian's archive
/// of the exact package version.
QUrl lameSourceURL();
/// The notice under the LAME entry: the licence it is used under, where its source is and how it was built.
QString lameNotice();
/// The address that answers for source requests and support.
QString supportAddress();

/// Where licence files are looked for, in order: the installed share/doc/pellovane/licenses beside the
/// program's folder, then the source tree's licenses folder (a run from the build tree).
QStringList licenseFolders();

} // namespace Acknowledgements
