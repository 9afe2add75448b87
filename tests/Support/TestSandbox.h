#pragma once

#include "Engine/OutputPolicy.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// Base fixture: every test gets its own folder and a results folder inside it (`outputPolicy()` files there);
/// a test that needs a settings store makes one in its folder. The process itself runs with HOME, the XDG
/// folders and TMPDIR redirected.
class TestSandbox : public ::testing::Test {
public:
    /// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and TMPDIR into a new private folder, and
    /// clears the proxy settings. Call before the QApplication exists.
    static void installProcessSandbox();
    static void removeProcessSandbox();

protected:
    void SetUp() override;
    void TearDown() override;

    /// The test's own folder.
    QString root() const { return m_dir.path(); }
    /// A path inside the test's folder.
    QString path(const QString &relative) const;
    /// The test's results root (created lazily by the code under test).
    QString resultsRoot() const;
    /// A policy that files outputs under `resultsRoot()`, for the runners a test makes.
    OutputPolicy outputPolicy() const;
    /// Writes `bytes` to `relative` inside the test's folder, creating parents; returns the full path.
    QString writeFile(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};
