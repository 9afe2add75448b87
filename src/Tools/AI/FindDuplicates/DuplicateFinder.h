#pragma once

#include "Model/FileItem.h"
#include "Tools/AI/FindDuplicates/FindDuplicatesOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

/// Finds files that are copies of each other: byte-identical ones (SHA-256), and in the "looks the same"
/// setting pictures whose perceptual prints are close. Stateless; runs entirely on the calling thread and
/// calls the closures there, so the caller runs it off the GUI thread.
namespace DuplicateFinder {

/// What is known of one readable file.
struct Fingerprint {
    /// SHA-256 of the whole file as 64 lower-case hexadecimal digits.
    QString hash;
    /// The perceptual print of its picture; absent when no picture can be decoded from it.
    std::optional<QByteArray> print;
};

/// One set of files that count as copies of each other.
struct Group {
    QUuid id;
    /// Two or more members, in the order the files were given.
    QList<QUuid> fileIDs;
    /// The member to keep; one of `fileIDs`.
    QUuid keeperID;
    /// `fileIDs` without the keeper, in order.
    QList<QUuid> duplicateIDs() const;
};

struct Result {
    /// In the order of each group's first member.
    QList<Group> groups;
    /// Every file in no group (an unreadable one among them), in input order.
    QList<QUuid> uniqueIDs;
};

using Keeper = std::function<QUuid(const QList<FileItem> &group)>;

/// The largest file of the group; on a tie the earliest.
QUuid largestFile(const QList<FileItem> &group);

/// The fingerprint of the file at `url`, read in pieces (a file cut short while it is read gives the
/// fingerprint of what was read, never a crash); nothing when it cannot be opened or read.
std::optional<Fingerprint> fingerprint(const QUrl &url);

/// The connected components of `areSimilar` over indices 0 … count−1 (asked once per unordered pair, the
/// earlier index first), in the order of their earliest member, members in index order.
QList<QList<int>> cluster(int count, const std::function<bool(int, int)> &areSimilar);

/// Groups `files` (distinct ids). `progress` gets (i + 1) / n after each file is fingerprinted;
/// `isCancelled` is asked before each file and a true answer throws Cancelled.
Result analyze(const QList<FileItem> &files, DuplicateSensitivity sensitivity, const Keeper &keeper,
               const std::function<void(double)> &progress, const std::function<bool()> &isCancelled);

} // namespace DuplicateFinder
