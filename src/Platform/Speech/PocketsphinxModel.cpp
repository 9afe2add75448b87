#include "Platform/Speech/PocketsphinxModel.h"

#include <QDir>
#include <QFileInfo>

namespace {

/// Where a language's model lives below the root: Debian's layout, one folder per model holding the
/// acoustic model's folder, the binary language model and the dictionary.
struct Layout {
    const char *languageCode;
    const char *folder;
    const char *acousticModel;
    const char *languageModel;
    const char *dictionary;
};

constexpr Layout layouts[] = {
    {"en", "en-us", "en-us", "en-us.lm.bin", "cmudict-en-us.dict"},
};

// The acoustic model's files the decoder cannot start without. Checked up front because the library ends
// the whole process, rather than failing, when some of them are missing.
constexpr const char *acousticModelFiles[] = {"mdef", "means", "variances", "transition_matrices"};

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

std::optional<PocketsphinxModel> complete(const Layout &layout, const QString &root)
{
    const QDir folder(QDir(root).filePath(QString::fromLatin1(layout.folder)));
    PocketsphinxModel model{QString::fromLatin1(layout.languageCode),
                            folder.filePath(QString::fromLatin1(layout.acousticModel)),
                            folder.filePath(QString::fromLatin1(layout.languageModel)),
                            folder.filePath(QString::fromLatin1(layout.dictionary))};
    if (!isFile(model.languageModelFile) || !isFile(model.dictionaryFile))
        return std::nullopt;
    const QDir acoustic(model.acousticModelFolder);
    for (const char *name : acousticModelFiles) {
        if (!isFile(acoustic.filePath(QString::fromLatin1(name))))
            return std::nullopt;
    }
    return model;
}

} // namespace

QString PocketsphinxModel::systemRoot()
{
    return QStringLiteral("/usr/share/pocketsphinx/model");
}

std::optional<PocketsphinxModel> PocketsphinxModel::find(const QString &languageCode, const QString &root)
{
    for (const Layout &layout : layouts) {
        if (languageCode.compare(QLatin1String(layout.languageCode), Qt::CaseInsensitive) == 0)
            return complete(layout, root);
    }
    return std::nullopt;
}

QStringList PocketsphinxModel::installedLanguages(const QString &root)
{
    QStringList codes;
    for (const Layout &layout : layouts) {
        if (complete(layout, root))
            codes << QString::fromLatin1(layout.languageCode);
    }
    return codes;
}
