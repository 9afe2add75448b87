/*
 * Keeps the size, digest and description of each speech model in one place, from which the
 * settings line and the file to download are built. The model's string value also forms the file
 * name and is what the settings store.
 */
#include "Tools/Speech/WhisperModel.h"

#include "Engine/NetworkPolicy.h"
#include "Util/Format.h"

#include <QSettings>

namespace {

struct ModelFacts {
    qint64 byteSize;
    // Lowercase hex, because WhisperModelManager compares it as text with the digest it computes.
    const char *sha256;
    const char *ending;
};

ModelFacts facts(WhisperModel model)
{
    switch (model) {
    case WhisperModel::small:
        return {487601967, "1be3a9b2063867b937e64e2ec7483364a79917e157fa98c5d94b5c1fffea987b",
                ". Slower, more accurate."};
    // Base takes the return after the switch, which also gives the function a value on every path.
    case WhisperModel::base:
        break;
    }
    return {147951465, "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe",
            ". Fast, good for most clips."};
}

} // namespace

const QList<WhisperModel> &allWhisperModels()
{
    static const QList<WhisperModel> models{WhisperModel::base, WhisperModel::small};
    return models;
}

QString toString(WhisperModel model)
{
    return model == WhisperModel::small ? QStringLiteral("small") : QStringLiteral("base");
}

QString displayName(WhisperModel model)
{
    return model == WhisperModel::small ? QStringLiteral("Small") : QStringLiteral("Base");
}

QString detail(WhisperModel model)
{
    const ModelFacts known = facts(model);
    return QStringLiteral("Multilingual, ~") + Format::bytes(known.byteSize) + QLatin1String(known.ending);
}

WhisperModelFile modelFile(WhisperModel model)
{
    const ModelFacts known = facts(model);
    const QString filename = QStringLiteral("ggml-%1.bin").arg(toString(model));
    return {filename, known.byteSize, QLatin1String(known.sha256), NetworkPolicy::whisperModelURL(filename)};
}

WhisperModel currentWhisperModel(const QSettings &settings)
{
    // A missing setting reads as an empty string and so gives base.
    return settings.value(QStringLiteral("WhisperModel")).toString() == QLatin1String("small") ? WhisperModel::small
                                                                                               : WhisperModel::base;
}
