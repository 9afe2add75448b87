#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The files of one installed recognition model: the acoustic model's folder, the language model and the
/// pronunciation dictionary. Models come from the system's packages (English from Debian's
/// pocketsphinx-en-us); nothing here downloads or installs one. Plain value; lookups only read the file
/// system and may run on any thread.
struct PocketsphinxModel {
    /// The ISO 639-1 code of the language the model recognises ("en").
    QString languageCode;
    QString acousticModelFolder;
    QString languageModelFile;
    QString dictionaryFile;

    /// The folder the system's model packages install into.
    static QString systemRoot();

    /// The model for `languageCode` (ISO 639-1, any case) under `root`, when every file the recogniser
    /// needs is there; none for a language without a model or a model installed only in part.
    static std::optional<PocketsphinxModel> find(const QString &languageCode, const QString &root = systemRoot());

    /// The codes of the languages with a complete model under `root`, in a fixed order.
    static QStringList installedLanguages(const QString &root = systemRoot());
};
