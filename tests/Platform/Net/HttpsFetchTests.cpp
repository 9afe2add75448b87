// One GET through libcurl: https only, and a redirect handed back to the caller instead of followed, so the
// caller's network policy sees every hop.

#include "Platform/Net/HttpsFetch.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Net/NetError.h"
#include "Support/LoopbackHttpsServer.h"
#include "Support/TestSandbox.h"

#include <gtest/gtest.h>

class HttpsFetchTest : public TestSandbox {
protected:
    // The base class goes first because the server is given the sandbox's root(). A fatal failure
    // here keeps the test body from running against a server that is not ready.
    void SetUp() override
    {
        TestSandbox::SetUp();
        server.emplace(root());
        ASSERT_TRUE(server->isReady());
    }

    // Body bytes are appended to received across calls and not cleared between them, so a test has
    // to check for emptiness before a fetch that delivers something. The server's own certificate
    // is passed as the authority, which lets its HTTPS connection be verified.
    HttpsFetch::Answer fetch(const QUrl &url)
    {
        HttpsFetch::Options options;
        options.certificateAuthorities = server->certificateFile();
        return HttpsFetch::get(
            url, options, [this](QByteArrayView bytes) { received.append(bytes); }, {}, CancelToken::none());
    }

    // Optional because the server can be built only in SetUp, once the sandbox root is available.
    std::optional<LoopbackHttpsServer> server;
    QByteArray received;
};

TEST_F(HttpsFetchTest, ARedirectIsHandedBackWithoutItsBody)
{
    server->serve(QStringLiteral("/moved"), {302, "the redirect's own page", "/model.bin", -1});
    server->serve(QStringLiteral("/model.bin"), {200, "the model", {}, -1});

    const HttpsFetch::Answer answer = fetch(server->url(QStringLiteral("/moved")));
    EXPECT_EQ(answer.status, 302);
    ASSERT_TRUE(answer.redirect.has_value());
    // The server was given the bare path "/model.bin", yet the answer must carry a complete URL,
    // resolved against the one requested.
    EXPECT_EQ(*answer.redirect, server->url(QStringLiteral("/model.bin")));
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    EXPECT_EQ(server->requests(), QStringList{QStringLiteral("/moved")}) << "followed the redirect itself";

    EXPECT_EQ(fetch(*answer.redirect).status, 200);
    EXPECT_EQ(received, "the model");
}

TEST_F(HttpsFetchTest, SpeaksNothingButHttps)
{
    server->serve(QStringLiteral("/model.bin"), {200, "the model", {}, -1});
    // Only the scheme is changed and the path is really served, so a failure cannot be put down to
    // a missing resource. The file URL likewise names a file that exists.
    QUrl http = server->url(QStringLiteral("/model.bin"));
    http.setScheme(QStringLiteral("http"));
    QUrl ftp = http;
    ftp.setScheme(QStringLiteral("ftp"));
    const QUrl file = QUrl::fromLocalFile(writeFile(QStringLiteral("model.bin"), "the model"));
    for (const QUrl &url : {http, ftp, file}) {
        try {
            fetch(url);
            ADD_FAILURE() << url.scheme().toStdString() << " was spoken";
        } catch (const NetError &error) {
            // The error has to name the refused scheme, which tells this refusal apart from an
            // ordinary connection failure.
            EXPECT_TRUE(error.detail().contains(url.scheme())) << error.detail().toStdString();
        }
    }
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
}
