#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// Base fixture: every test gets its own folder and a results folder inside it (`OutputPolicy`'s override);
/// a test that needs a settings store makes one in its folder. The process itself runs with HOME, the XDG
/// folders and TMPDIR redirected.
class TestSandbox : public ::testing::Test {
public:
    /// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and TMPDIR into a new private folder.
    /// Call before the QApplication exists.
    static void installProcessSandbox();
    static void removeProcessSandbox();

protected:
    void SetUp() override;
    void TearDown() override;

    /// The test's own folder.
    QString root() const { return m_dir.path(); }
    /// A path inside the test's folder.
    QString path(const QString &relative) const;
    /// The redirected results root (created lazily by the code under test).
    QString resultsRoot() const;
    /// Writes `bytes` to `relative` inside the test's folder, creating parents; returns the full path.
    QString writeFile(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
};
