/*
 * Checks the list of third-party credits against the licence files in the source tree and the
 * library versions installed on the build machine. Credits and files must match one to one, and
 * the versions come from pkg-config and dpkg-query, so those tools and packages have to be
 * present. A last test works on folders of its own and covers how a licence text is looked up and
 * decoded.
 */
#include "App/Acknowledgements.h"

#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QSet>

#include <optional>

namespace {

/// The source tree's licences folder: the last place the application looks.
QDir sourceLicenses()
{
    // The order of licenseFolders() matters here, and the list must not be empty, as constLast()
    // requires an element.
    return QDir(Acknowledgements::licenseFolders().constLast());
}

// Returns a reference into the list from Acknowledgements::all(), so that list has to outlive the
// call.
const Acknowledgement &credit(const QString &name)
{
    for (const Acknowledgement &entry : Acknowledgements::all()) {
        if (entry.name == name)
            return entry;
    }
    ADD_FAILURE() << "no credit for " << name.toStdString();
    // Static so that the returned reference stays valid. The failure is already recorded, and the
    // caller carries on with an empty credit.
    static const Acknowledgement none;
    return none;
}

TEST(Acknowledgements, EveryCreditHasItsOwnLicenceFileAndEveryFileACredit)
{
    QSet<QString> names;
    QSet<QString> files;
    for (const Acknowledgement &entry : Acknowledgements::all()) {
        EXPECT_FALSE(names.contains(entry.name)) << entry.name.toStdString();
        names.insert(entry.name);
        files.insert(entry.licenseFile);
        EXPECT_FALSE(entry.purpose.isEmpty()) << entry.name.toStdString();
        EXPECT_EQ(entry.homepage.scheme(), QStringLiteral("https")) << entry.name.toStdString();
        const std::optional<QString> text = entry.licenseText(Acknowledgements::licenseFolders());
        // Fatal because the text is dereferenced on the next line.
        ASSERT_TRUE(text) << entry.licenseFile.toStdString();
        EXPECT_GT(text->size(), 500) << entry.licenseFile.toStdString();
    }
    const QStringList present = sourceLicenses().entryList(QDir::Files);
    // Equal sets mean that neither side has extras: a stray file in the folder fails the test just
    // as a missing one does.
    EXPECT_EQ(files, QSet<QString>(present.begin(), present.end()));
    // A set merges duplicates, so this catches shared files: two credits naming the same file
    // would give one entry for two credits.
    EXPECT_EQ(files.size(), Acknowledgements::all().size());
}

TEST(Acknowledgements, VersionsAreTheOnesThisBuildUses)
{
    // Pairs each credit's name with the pkg-config module that reports its version.
    for (const auto &[name, module] : {std::pair{"Qt", "Qt6Core"}, std::pair{"poppler", "poppler-qt6"}}) {
        const ExternalTools::Result found =
            ExternalTools::runOrFail(QStringLiteral("pkg-config"), {QStringLiteral("--modversion"), QString::fromLatin1(module)});
        EXPECT_EQ(credit(QString::fromLatin1(name)).version, QString::fromUtf8(found.standardOutput).trimmed()) << name;
    }
    // Only LAME points at its exact source, and its notice says where that is and who answers for a copy.
    for (const Acknowledgement &entry : Acknowledgements::all()) {
        EXPECT_EQ(entry.sourceURL.has_value(), entry.name == QLatin1String("LAME")) << entry.name.toStdString();
        EXPECT_EQ(entry.notice.has_value(), entry.name == QLatin1String("LAME")) << entry.name.toStdString();
    }
    const Acknowledgement &lame = credit(QStringLiteral("LAME"));
    // All three optionals are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(lame.version && lame.notice && lame.sourceURL);
    const ExternalTools::Result debian =
        ExternalTools::runOrFail(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), QStringLiteral("lame")});
    const QString package = QString::fromUtf8(debian.standardOutput).trimmed();
    // A Debian version is the upstream version, a dash and a revision. Including the dash makes
    // the match exact: 1.2 fits 1.2-3 but not 1.20-1.
    EXPECT_TRUE(package.startsWith(*lame.version + u'-')) << package.toStdString();
    EXPECT_EQ(lame.sourceURL->toString(), QStringLiteral("https://snapshot.debian.org/package/lame/%1/").arg(package));
    EXPECT_EQ(*lame.notice,
              QStringLiteral("Pellovane includes LAME %1, used under the GNU Library General Public License (LGPL), "
                             "version 2. LAME runs as a separate program inside the app (the system's lame program), so "
                             "you can replace it with your own build.\n\nSource: the exact LAME %1 source code is at %2")
                      .arg(*lame.version, lame.sourceURL->toString()) +
                  QString::fromUtf8(" — or write to support@pellovane.app for a copy.\n\nPellovane uses Debian's lame "
                                    "package unmodified; Debian publishes its exact source."));
}

class LicenceTextTest : public TestSandbox {};

TEST_F(LicenceTextTest, IsReadFromTheFirstFolderThatHoldsItAndOnlyAsUtf8)
{
    Acknowledgement entry;
    entry.licenseFile = QStringLiteral("lame-COPYING.txt");
    const QString installed = path(QStringLiteral("share/doc/pellovane/licenses"));
    const QString top = path(QStringLiteral("top"));
    // The file is in neither folder yet, so there is no text to return.
    EXPECT_FALSE(entry.licenseText({installed, top}));

    writeFile(QStringLiteral("top/lame-COPYING.txt"), "Top level text");
    // The first folder lacks the file, so the search goes on to the second.
    EXPECT_EQ(entry.licenseText({installed, top}), QStringLiteral("Top level text"));
    writeFile(QStringLiteral("share/doc/pellovane/licenses/lame-COPYING.txt"), "GNU LIBRARY GENERAL PUBLIC LICENSE \xc3\xa9");
    // Both folders now hold the file and the earlier one wins. The bytes c3 a9 are the UTF-8 form
    // of é.
    EXPECT_EQ(entry.licenseText({installed, top}), QString::fromUtf8("GNU LIBRARY GENERAL PUBLIC LICENSE é"));

    writeFile(QStringLiteral("share/doc/pellovane/licenses/lame-COPYING.txt"), "Latin-1 \xe9 is not UTF-8");
    // A lone e9 followed by a space is not valid UTF-8. The result is empty although the second
    // folder still holds a readable copy: the first file found decides, and a decoding failure
    // does not move the search on.
    EXPECT_FALSE(entry.licenseText({installed, top}));
}

} // namespace
