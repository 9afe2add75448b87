/*
 * Checks that requests go out only over https and only to listed hosts, at each point where an
 * address enters: the yes/no query, the throwing check, the request builder and the redirect
 * guard. A refusal is a ToolError with one fixed sentence and a detail naming the host. The
 * redirect tests drive the guard with a fake reply, whose signals stand for the server's answers,
 * so no event loop or connection is needed.
 */
#include "Engine/NetworkPolicy.h"
#include "Engine/ToolError.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

/// A reply that only reports redirects, so hop checks run without any connection.
class RedirectingReply final : public QNetworkReply {
public:
    RedirectingReply() { open(QIODevice::ReadOnly); }
    // Only records the call, so a test can tell a stopped download from one that was merely not
    // approved.
    void abort() override { aborted = true; }
    void hop(const QUrl &target) { Q_EMIT redirected(target); }
    bool aborted = false;

protected:
    // Pure virtual in the base class, so it has to exist; -1 says there is nothing to read.
    qint64 readData(char *, qint64) override { return -1; }
};

struct PolicyCase {
    const char *name;
    const char *url;
    bool allowed;
    // Allowed rows leave it empty, as they return before it is compared.
    const char *detail; // of the refusal
    // Found by GoogleTest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const PolicyCase &c, std::ostream *os) { *os << c.name; }
};

class NetworkPolicyCase : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(NetworkPolicyCase, AllowsOnlyHttpsToItsHosts)
{
    const PolicyCase &c = GetParam();
    const QUrl url(QString::fromUtf8(c.url));
    EXPECT_EQ(NetworkPolicy::isAllowed(url), c.allowed);
    if (c.allowed) {
        EXPECT_NO_THROW(NetworkPolicy::require(url));
        return;
    }
    try {
        NetworkPolicy::require(url);
        // Reached only when require() returned normally. An exception of another type is not
        // caught here and fails the test by itself.
        ADD_FAILURE() << "no refusal for " << c.url;
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane only connects to its own servers."));
        EXPECT_EQ(error.detail(), QString::fromUtf8(c.detail));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkPolicyCase,
    ::testing::Values(
        PolicyCase{"ModelHost", "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base.bin", true, ""},
        PolicyCase{"SchemeInCapitals", "HTTPS://huggingface.co/x", true, ""},
        PolicyCase{"HostInCapitals", "https://HuggingFace.CO/x", true, ""},
        PolicyCase{"StorageRedirectHost", "https://cas-bridge.xethub.hf.co/xet-bridge-us/abc", true, ""},
        PolicyCase{"UpdateFeedHost", "https://pellovane.app/appcast.xml", true, ""},
        PolicyCase{"PlainHttp", "http://huggingface.co/x", false, "Blocked a request to huggingface.co."},
        PolicyCase{"OtherScheme", "ftp://huggingface.co/x", false, "Blocked a request to huggingface.co."},
        PolicyCase{"SubDomain", "https://evil.huggingface.co/x", false, "Blocked a request to evil.huggingface.co."},
        PolicyCase{"LookAlike", "https://huggingface.co.example.net/x", false,
                   "Blocked a request to huggingface.co.example.net."},
        PolicyCase{"OtherHost", "https://example.com/model.bin", false, "Blocked a request to example.com."},
        PolicyCase{"NoHost", "https:///path", false, "Blocked a request to an unknown host."},
        PolicyCase{"LocalFile", "file:///etc/passwd", false, "Blocked a request to an unknown host."},
        PolicyCase{"Empty", "", false, "Blocked a request to an unknown host."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetworkPolicyTest, ModelAddressesPassThePolicy)
{
    for (const char *file : {"ggml-base.bin", "ggml-small.bin"}) {
        const QUrl url = NetworkPolicy::whisperModelURL(QString::fromUtf8(file));
        EXPECT_EQ(url.toString(), QStringLiteral("https://huggingface.co/ggerganov/whisper.cpp/resolve/main/") +
                                      QString::fromUtf8(file));
        EXPECT_TRUE(NetworkPolicy::isAllowed(url));
    }
}

TEST(NetworkPolicyTest, DisclosuresNameTheAllowedHosts)
{
    const QList<NetworkPolicy::Disclosure> disclosures = NetworkPolicy::disclosures();
    // Fatal on a mismatch, because at(0) and at(1) below need both entries.
    ASSERT_EQ(disclosures.size(), 2);
    EXPECT_EQ(disclosures.at(0).title, QStringLiteral("Updates"));
    EXPECT_EQ(disclosures.at(0).hosts, (QStringList{"pellovane.app", "download.pellovane.app"}));
    EXPECT_EQ(
        disclosures.at(0).detail,
        QStringLiteral("Once a day Pellovane asks pellovane.app for the list of versions, and downloads a new one "
                       "from download.pellovane.app only when you choose to update. Like any web request it "
                       "carries Pellovane's name and version. Nothing about you, your computer or your files is "
                       "sent."));
    EXPECT_EQ(disclosures.at(1).title, QStringLiteral("Speech model"));
    EXPECT_EQ(disclosures.at(1).hosts, (QStringList{"huggingface.co"}));
    EXPECT_TRUE(
        disclosures.at(1).detail.startsWith(QStringLiteral("The first time you make subtitles or a transcript")));
    // Ties the text shown to people to the policy itself: a host named here that the policy
    // refuses fails the test.
    for (const NetworkPolicy::Disclosure &disclosure : disclosures) {
        for (const QString &host : disclosure.hosts)
            EXPECT_TRUE(NetworkPolicy::isAllowed(QUrl(QStringLiteral("https://") + host + u'/'))) << host.toStdString();
    }
}

TEST(NetworkPolicyTest, AGivenHostListReplacesTheBuiltInOne)
{
    const QStringList hosts{QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    // Only scheme and host count: port 4433 does not stop the first row, and huggingface.co is
    // refused because the given list is not added to the built-in one.
    const std::pair<const char *, bool> rows[] = {
        {"https://127.0.0.1:4433/model.bin", true}, {"HTTPS://LocalHost/x", true},
        {"http://localhost/x", false},              {"https://huggingface.co/x", false},
        {"https://sub.localhost/x", false},
    };
    for (const auto &[url, allowed] : rows) {
        EXPECT_EQ(NetworkPolicy::isAllowed(QUrl(QString::fromLatin1(url)), hosts), allowed) << url;
        if (allowed) {
            EXPECT_NO_THROW(NetworkPolicy::require(QUrl(QString::fromLatin1(url)), hosts)) << url;
        } else {
            // Refused rows go through checkedRequest(), so the list is shown to reach the request
            // builder as well as require().
            EXPECT_THROW(NetworkPolicy::checkedRequest(QUrl(QString::fromLatin1(url)), hosts), ToolError) << url;
        }
    }
}

TEST(NetworkPolicyTest, CheckedRequestRefusesBeforeAnyConnection)
{
    EXPECT_THROW(NetworkPolicy::checkedRequest(QUrl(QStringLiteral("http://huggingface.co/x"))), ToolError);
    const QNetworkRequest request = NetworkPolicy::checkedRequest(NetworkPolicy::whisperModelURL("ggml-base.bin"));
    // Under this policy Qt emits redirected() and follows the hop only after redirectAllowed(),
    // which is what gives guardRedirects() its say.
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::UserVerifiedRedirectPolicy));
}

TEST(NetworkPolicyTest, RedirectsAreCheckedHopByHop)
{
    RedirectingReply reply;
    QSignalSpy approved(&reply, &QNetworkReply::redirectAllowed);
    QList<ToolError> refusals;
    // The handler runs inside hop(), so its effects can be checked on the next line.
    NetworkPolicy::guardRedirects(&reply, [&refusals](const ToolError &error) { refusals.append(error); });

    reply.hop(QUrl(QStringLiteral("https://cdn-lfs.hf.co/repos/ab/cd/file")));
    EXPECT_EQ(approved.count(), 1);
    EXPECT_FALSE(reply.aborted);
    EXPECT_TRUE(refusals.isEmpty());

    // A downgrade to plain HTTP on an allowed host is refused like any other host.
    reply.hop(QUrl(QStringLiteral("http://cdn-lfs.hf.co/repos/ab/cd/file")));
    // Still 1, the approval of the first hop: the refused one must add none.
    EXPECT_EQ(approved.count(), 1);
    EXPECT_TRUE(reply.aborted);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.first().userMessage(), QStringLiteral("Pellovane only connects to its own servers."));
    EXPECT_EQ(refusals.first().detail(), QStringLiteral("Blocked a request to cdn-lfs.hf.co."));
}

TEST(NetworkPolicyTest, RedirectToAStrangerAborts)
{
    RedirectingReply reply;
    QSignalSpy approved(&reply, &QNetworkReply::redirectAllowed);
    // With no handler to report to, the guard must still abort and withhold its approval.
    NetworkPolicy::guardRedirects(&reply, {});
    reply.hop(QUrl(QStringLiteral("https://mirror.example.org/ggml-base.bin")));
    EXPECT_TRUE(reply.aborted);
    EXPECT_EQ(approved.count(), 0);
}

} // namespace
