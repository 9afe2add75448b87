#pragma once

#include "Model/FileKind.h"
#include "Model/ToolCategory.h"
#include "Model/ToolRequirement.h"

#include <QString>
#include <QStringList>

#include <set>

/// A set of file kinds, ordered by declaration so that equal sets compare equal.
using FileKindSet = std::set<FileKind>;

/// One row of the tool catalogue. A plain value: any thread. Equal when every field is equal.
struct Tool {
    /// Dotted identifier, family word then the tool's own word ("video.compress"); unique in the catalogue.
    QString id;
    /// The name the screens show; several tools share one ("Compress").
    QString name;
    /// Symbol name of the tool's icon.
    QString symbol;
    ToolCategory category = ToolCategory::video;
    /// One sentence shown under the name and as the search reason.
    QString summary;
    /// Lower-case search words, in the order the search tries them.
    QStringList synonyms;
    /// False for a planned tool, which may be listed but never opened.
    bool isAvailable = true;
    /// What the machine must offer (`requires` is a C++20 keyword, hence the longer name).
    ToolRequirement requirement = ToolRequirement::none;
    /// The kinds of input file the tool takes.
    FileKindSet acceptedKinds;

    /// Whether the tool's requirement is met right now by `probes` (the application's); evaluate it when
    /// drawing, never cache it.
    bool isSupported(const ToolRequirementProbes &probes) const { return probes.isSatisfied(requirement); }

    bool operator==(const Tool &) const = default;
};
