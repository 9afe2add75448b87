/*
 * Builds the fixed list of languages on first use and hands out a reference to that one list; C++
 * makes the initialisation of such a static thread-safe.
 */
#include "Tools/Speech/TranscriptionLanguage.h"

const QList<TranscriptionLanguage> &TranscriptionLanguage::common()
{
    static const QList<TranscriptionLanguage> languages = [] {
        const auto locale = [](const char *code, const char *label) {
            // The code serves as both id and locale; labels are read as UTF-8 because some hold
            // characters beyond Latin-1.
            return TranscriptionLanguage{QString::fromLatin1(code), QString::fromUtf8(label),
                                         QString::fromLatin1(code)};
        };
        return QList<TranscriptionLanguage>{
            {QStringLiteral("auto"), QStringLiteral("Auto-detect"), std::nullopt},
            locale("en-US", "English"),
            locale("hi-IN", "Hindi · हिन्दी"),
            locale("es-ES", "Spanish · Español"),
            locale("fr-FR", "French · Français"),
            locale("de-DE", "German · Deutsch"),
            locale("pt-BR", "Portuguese · Português"),
            locale("it-IT", "Italian · Italiano"),
            locale("ja-JP", "Japanese · 日本語"),
            locale("zh-CN", "Chinese · 中文"),
        };
    }();
    return languages;
}
