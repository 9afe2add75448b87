/*
 * Gives each tool category its raw value, label, shortcut digit, symbol and default file kind. The
 * list of cases is the base: parsing searches it and the shortcut digit is a position in it, while
 * the other answers come from switches that need a new case for each new category.
 */
#include "Model/ToolCategory.h"

namespace ToolCategories {

const QList<ToolCategory> &allCases()
{
    // The order matters beyond display, since moving an entry changes the shortcut digits.
    static const QList<ToolCategory> cases{ToolCategory::video, ToolCategory::audio, ToolCategory::images,
                                           ToolCategory::pdf, ToolCategory::ai};
    return cases;
}

QString toString(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return QStringLiteral("video");
    case ToolCategory::audio: return QStringLiteral("audio");
    case ToolCategory::images: return QStringLiteral("images");
    case ToolCategory::pdf: return QStringLiteral("pdf");
    case ToolCategory::ai: return QStringLiteral("ai");
    }
    return {};
}

// Takes the raw value only, not the label: "images" is found, while "Images" and the file kind's
// "image" are not.
std::optional<ToolCategory> fromString(const QString &rawValue)
{
    for (ToolCategory category : allCases()) {
        if (toString(category) == rawValue)
            return category;
    }
    return std::nullopt;
}

QString displayName(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return QStringLiteral("Video");
    case ToolCategory::audio: return QStringLiteral("Audio");
    case ToolCategory::images: return QStringLiteral("Images");
    case ToolCategory::pdf: return QStringLiteral("PDF");
    case ToolCategory::ai: return QStringLiteral("On-device AI");
    }
    return {};
}

int keyboardIndex(ToolCategory category)
{
    // The position counts from 0, so PDF at position 3 gets digit 4. A value outside the list has
    // position -1 and would give 0.
    return static_cast<int>(allCases().indexOf(category)) + 1;
}

QString tileSymbol(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return QStringLiteral("film");
    case ToolCategory::audio: return QStringLiteral("waveform");
    case ToolCategory::images: return QStringLiteral("photo");
    // Differs from the symbol for a PDF file, which is "doc"; for files, "doc.text" stands for
    // documents.
    case ToolCategory::pdf: return QStringLiteral("doc.text");
    case ToolCategory::ai: return QStringLiteral("cpu");
    }
    return {};
}

std::optional<FileKind> defaultKind(ToolCategory category)
{
    switch (category) {
    case ToolCategory::video: return FileKind::video;
    case ToolCategory::audio: return FileKind::audio;
    case ToolCategory::images: return FileKind::image;
    case ToolCategory::pdf: return FileKind::pdf;
    // AI tools take differing kinds, so there is no single one to fall back on.
    case ToolCategory::ai: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace ToolCategories
