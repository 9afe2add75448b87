#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

/// The languages text recognition can read on this computer: one per installed tesseract language pack,
/// under a BCP-47 code ("en-US", "de-DE", "zh-Hans") and an English name, with "Automatic" first. Built once
/// per process on first use (thread-safe); read-only afterwards, from any thread.
namespace OCRLanguageCatalog {

struct Option {
    /// Nothing for the automatic option.
    std::optional<QString> code;
    QString name;

    /// The code, or "auto" for the automatic option.
    QString id() const;

    bool operator==(const Option &) const = default;
};

/// tesseract's names of the installed packs ("eng", "chi_sim"), in its order.
const QStringList &installedPacks();
/// The codes of the installed packs, in the order tesseract lists them; "en-US" alone when none can be
/// listed.
const QStringList &supportedCodes();
/// The options for pickers: "Automatic", then every supported code by name.
const QList<Option> &options();
/// The name of the first option whose code is `code` (nothing matches the automatic option); "Automatic"
/// when none matches.
QString name(const std::optional<QString> &code);

/// The codes for tesseract's pack names: known packs by their BCP-47 code, others by the pack's own name;
/// "en-US" alone when `packs` is empty.
QStringList codesFor(const QStringList &packs);
/// "Automatic", then one option per code named in English (the code itself when it has no known name),
/// sorted by name in plain character order, equal names keeping their order.
QList<Option> optionsFor(const QStringList &codes);
/// The packs to read with: the pack of `code`; without a code, English plus the pack of `userLocale`'s
/// language when it is one of `installedPacks`.
QStringList packsFor(const std::optional<QString> &code, const QStringList &installedPacks, const QLocale &userLocale);

} // namespace OCRLanguageCatalog
