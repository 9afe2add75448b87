/*
 * Gives the test process a throwaway home and each test a folder of its own. The process folder is
 * made once, its path is kept in a function-local static for the later removal, and environment
 * variables point into it. Each fixture object owns a separate temporary folder, against which the
 * path helpers resolve. Because TMPDIR is redirected, those folders land inside the process folder
 * when installation ran first.
 */
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

QString &processRoot()
{
    static QString root;
    return root;
}

} // namespace

void TestSandbox::installProcessSandbox()
{
    // mkdtemp replaces the six X's in this buffer and returns a pointer into it, so the buffer
    // must be writable and outlive `made`.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/pellovane-test-XXXXXX";
    const char *made = ::mkdtemp(pattern.data());
    if (!made)
        std::abort();
    processRoot() = QString::fromLocal8Bit(made);
    const QDir root(processRoot());
    for (const char *sub : {"home", "home/Downloads", "config", "data", "cache", "tmp", "runtime"})
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
    // The loopback servers are reached directly, whatever proxy the shell that started the tests names; a
    // test of the proxy settings sets its own.
    for (const char *proxy :
         {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(proxy);
}

void TestSandbox::removeProcessSandbox()
{
    // QDir takes an empty path as the working directory, so without the first check a removal with
    // no earlier installation would delete that folder.
    if (!processRoot().isEmpty() && qEnvironmentVariableIsEmpty("PELLOVANE_KEEP_TEST_FILES"))
        QDir(processRoot()).removeRecursively();
}

void TestSandbox::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
}

void TestSandbox::TearDown() {}

QString TestSandbox::path(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TestSandbox::resultsRoot() const
{
    return path(QStringLiteral("results"));
}

OutputPolicy TestSandbox::outputPolicy() const
{
    return OutputPolicy(resultsRoot());
}

QString TestSandbox::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // ADD_FAILURE does not leave the method, so the path is returned even when the write failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}
