/*
 * Converts quick actions to their raw strings and back. The names are spelled out only in
 * toString; fromString runs the list from allCases through it, so a new action has to be added to
 * both the list and the switch before it can be parsed.
 */
#include "QuickActions/QuickAction.h"

namespace QuickActions {

const QList<QuickAction> &allCases()
{
    static const QList<QuickAction> cases{
        QuickAction::compressVideo, QuickAction::convertToMP4,  QuickAction::makeGif,
        QuickAction::heicToJpg,     QuickAction::compressImage, QuickAction::mergePdfs,
        QuickAction::makeSearchablePdf, QuickAction::addSubtitles,
    };
    return cases;
}

QString toString(QuickAction action)
{
    switch (action) {
    case QuickAction::compressVideo: return QStringLiteral("compressVideo");
    case QuickAction::convertToMP4: return QStringLiteral("convertToMP4");
    case QuickAction::makeGif: return QStringLiteral("makeGif");
    case QuickAction::heicToJpg: return QStringLiteral("heicToJpg");
    case QuickAction::compressImage: return QStringLiteral("compressImage");
    case QuickAction::mergePdfs: return QStringLiteral("mergePdfs");
    case QuickAction::makeSearchablePdf: return QStringLiteral("makeSearchablePdf");
    case QuickAction::addSubtitles: return QStringLiteral("addSubtitles");
    }
    // Reached only by a value that is none of the named cases. The switch has no default, so
    // compilers can warn when a case is missing.
    return {};
}

std::optional<QuickAction> fromString(const QString &rawValue)
{
    for (QuickAction action : allCases()) {
        if (toString(action) == rawValue)
            return action;
    }
    return std::nullopt;
}

} // namespace QuickActions
