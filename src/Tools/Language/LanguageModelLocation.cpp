/*
 * Picks the model file from the user's setting or, failing that, from the Models folder, and words
 * the hint that names this folder.
 */
#include "Tools/Language/LanguageModelLocation.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString LanguageModelLocation::defaultModelsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pellovane/Models"));
}

QString LanguageModelLocation::setupHint()
{
    QString folder = QDir::cleanPath(defaultModelsFolder());
    const QString home = QDir::cleanPath(QDir::homePath());
    // The slash is part of the test so that only a real parent matches: with the home "/home/a",
    // the folder "/home/ab/Models" must not become "~b/Models".
    if (folder.startsWith(home + QLatin1Char('/')))
        folder = QLatin1Char('~') + folder.mid(home.size());
    return QStringLiteral("Put a language model file (.gguf) in %1, then come back.").arg(folder);
}

std::optional<QString> LanguageModelLocation::find(const QString &configuredPath, const QString &modelsFolder)
{
    // Trimming serves only this test: a blank setting counts as unset, while other paths are
    // returned exactly as stored.
    if (!configuredPath.trimmed().isEmpty())
        return configuredPath;
    // Sorting by name makes the choice repeatable when several models are present.
    const QStringList models = QDir(modelsFolder).entryList({QStringLiteral("*.gguf")}, QDir::Files | QDir::Readable,
                                                            QDir::Name);
    if (models.isEmpty())
        return std::nullopt;
    return QDir(modelsFolder).filePath(models.first());
}

std::optional<QString> LanguageModelLocation::current()
{
    const QSettings settings(QStringLiteral("Pellovane"), QStringLiteral("Pellovane"));
    return find(settings.value(QStringLiteral("languageModelPath")).toString(), defaultModelsFolder());
}
