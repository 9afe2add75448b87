/*
 * Checks how PDF files are opened with and without passwords and how protected and unprotected
 * copies are written. The fixture makes a three-page document and encrypted variants of it in the
 * sandbox; the tests open these, write copies and let qpdf and pdfinfo judge the result
 * independently of the class under test. A wrong or absent password must be told apart from a file
 * that cannot be read, and a failed write must leave no output.
 */
#include "Platform/Pdf/PdfStructure.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCryptographicHash>
#include <QFile>

#include <optional>

namespace {

// The exit code is dropped, so a failed qpdf run shows up as text missing from the result, which
// the caller's check then reports.
QString qpdfOutput(const QStringList &arguments)
{
    return QString::fromUtf8(ExternalTools::run(QStringLiteral("qpdf"), arguments).standardOutput);
}

class PdfStructureTest : public TestSandbox {
protected:
    // Each call writes the same plain.pdf again. The write is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString plain()
    {
        const QString file = path(QStringLiteral("plain.pdf"));
        PdfFixtures::Document document =
            PdfFixtures::textPages({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        document.title = QStringLiteral("Quarterly");
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        return file;
    }

    // Encrypts a fresh plain document, so a locked file has the same three pages and title. An
    // empty user password gives a file that anyone can open, with just the owner password set.
    QString locked(const QString &name, const QString &user, const QString &owner, int keyLength = 256)
    {
        const QString file = path(name);
        EXPECT_TRUE(PdfFixtures::encrypt(plain(), file, user, owner, keyLength));
        return file;
    }
};

TEST_F(PdfStructureTest, OpensOnlyWithAPasswordThatFits)
{
    enum class Outcome { opens, needsPassword, unreadable };
    struct Case {
        const char *name;
        QString file;
        std::optional<QString> password;
        Outcome outcome;
    };
    const QString aes256 = locked(QStringLiteral("aes256.pdf"), QStringLiteral("user-pw"), QStringLiteral("owner-pw"));
    const QString accents =
        locked(QStringLiteral("accents.pdf"), QString::fromUtf8("pässwörd€"), QStringLiteral("owner-pw"));
    // PDF passwords are in a single-byte encoding for 128-bit keys and in UTF-8 for 256-bit ones,
    // so the same kind of QString has to be encoded in two ways.
    const QString latin1 = locked(QStringLiteral("aes128.pdf"), QString::fromUtf8("grüße"), QStringLiteral("o"), 128);
    const QString ownerOnly = locked(QStringLiteral("owner-only.pdf"), QString(), QStringLiteral("owner-pw"));
    const QString text = writeFile(QStringLiteral("notes.pdf"), "this is not a PDF at all");
    // The lookalike row is what the accented password becomes when characters outside a narrow
    // character set turn into question marks; opening with it would mean that letters were lost on
    // the way. Owner-only needs no password, because its user password is empty.
    const QList<Case> cases{
        {"plain", plain(), std::nullopt, Outcome::opens},
        {"plainIgnoresAPassword", plain(), QStringLiteral("anything"), Outcome::opens},
        {"lockedWithoutPassword", aes256, std::nullopt, Outcome::needsPassword},
        {"lockedWrongPassword", aes256, QStringLiteral("wrong"), Outcome::needsPassword},
        {"lockedUserPassword", aes256, QStringLiteral("user-pw"), Outcome::opens},
        {"lockedOwnerPassword", aes256, QStringLiteral("owner-pw"), Outcome::opens},
        {"utf8Password", accents, QString::fromUtf8("pässwörd€"), Outcome::opens},
        {"lossyLookalike", accents, QStringLiteral("p?ssw?rd?"), Outcome::needsPassword},
        {"latin1Password", latin1, QString::fromUtf8("grüße"), Outcome::opens},
        {"ownerPasswordOnly", ownerOnly, std::nullopt, Outcome::opens},
        {"notAPdf", text, std::nullopt, Outcome::unreadable},
        {"missing", path(QStringLiteral("missing.pdf")), std::nullopt, Outcome::unreadable},
    };
    // However open() ends, the branch reached compares that ending with the row's outcome, so a
    // wrong one fails under the row's name.
    for (const Case &c : cases) {
        try {
            const PdfStructure document = PdfStructure::open(c.file, c.password);
            EXPECT_EQ(c.outcome, Outcome::opens) << c.name;
            EXPECT_EQ(document.pageCount(), 3) << c.name;
        } catch (const PdfPasswordError &) {
            EXPECT_EQ(c.outcome, Outcome::needsPassword) << c.name;
        } catch (const PdfError &error) {
            EXPECT_EQ(c.outcome, Outcome::unreadable) << c.name;
            // The error must name the file asked for, even when that file does not exist.
            EXPECT_EQ(error.path(), c.file) << c.name;
        }
    }
}

TEST_F(PdfStructureTest, ProtectedCopyUsesAes256AndOpensOnlyWithThePassword)
{
    // User and owner password are the same here, so neither of the old ones can be told from the
    // other in the check that the copy refuses it.
    const QString source = locked(QStringLiteral("old.pdf"), QStringLiteral("old-pw"), QStringLiteral("old-pw"));
    const QByteArray before = PdfFixtures::digestOf(source);
    const QString output = path(QStringLiteral("protected.pdf"));
    PdfStructure::open(source, QStringLiteral("old-pw")).writeProtected(output, QString::fromUtf8("neu-pässwort"));

    EXPECT_EQ(PdfFixtures::digestOf(source), before) << "the source must never change";
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output, QString::fromUtf8("neu-pässwort")));
    // qpdf exits with 0 here when a password is needed, which shows that the copy does not open
    // with an empty one.
    EXPECT_EQ(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), output}).exitCode, 0);
    const QString encryption = qpdfOutput(
        {QString::fromUtf8("--password=neu-pässwort"), QStringLiteral("--show-encryption"), output});
    // Revision 6 with AESv3 is how qpdf reports AES with 256-bit keys; an older scheme would fail
    // one of these two checks.
    EXPECT_TRUE(encryption.contains(QStringLiteral("R = 6"))) << encryption.toStdString();
    EXPECT_TRUE(encryption.contains(QStringLiteral("stream encryption method: AESv3"))) << encryption.toStdString();
    EXPECT_THROW(PdfStructure::open(output, QStringLiteral("old-pw")), PdfPasswordError);
    EXPECT_EQ(PdfStructure::open(output, QString::fromUtf8("neu-pässwort")).pageCount(), 3);
    EXPECT_EQ(PdfFixtures::pageTexts(output, QString::fromUtf8("neu-pässwort")),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
}

TEST_F(PdfStructureTest, UnprotectedCopyKeepsPagesAndDocumentInformation)
{
    const QString source = locked(QStringLiteral("locked.pdf"), QStringLiteral("pw"), QStringLiteral("owner"));
    const QString output = path(QStringLiteral("open.pdf"));
    // The user password alone is given, not the owner's, and has to be enough to write a copy
    // without encryption.
    PdfStructure::open(source, QStringLiteral("pw")).writeUnprotected(output);

    EXPECT_TRUE(PdfFixtures::qpdfCheck(output));
    // qpdf --is-encrypted exits with 2 for a file without encryption.
    EXPECT_EQ(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--is-encrypted"), output}).exitCode, 2);
    EXPECT_EQ(PdfFixtures::pageTexts(output),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}));
    // The title was set in plain(), so it has to come through both the encryption and its removal.
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {output}).standardOutput);
    EXPECT_TRUE(info.contains(QStringLiteral("Quarterly"))) << info.toStdString();
}

TEST_F(PdfStructureTest, FailedWriteLeavesNothingBehind)
{
    // The parent folder is never created, so the output cannot be opened for writing.
    const QString output = path(QStringLiteral("no-such-folder/out.pdf"));
    const PdfStructure document = PdfStructure::open(plain());
    EXPECT_THROW(document.writeUnprotected(output), PdfError);
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
