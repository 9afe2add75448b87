#include "Tools/Language/LanguageModelLocation.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString LanguageModelLocation::defaultModelsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Pellovane/Models"));
}

std::optional<QString> LanguageModelLocation::find(const QString &configuredPath, const QString &modelsFolder)
{
    if (!configuredPath.trimmed().isEmpty())
        return configuredPath;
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
