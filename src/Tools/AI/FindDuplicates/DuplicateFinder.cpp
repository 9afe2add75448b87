/*
 * Fingerprints the files one by one, then compares the fingerprints in pairs and turns linked
 * files into groups, the rest into unique ids. `analyze` drives this: it fills one slot per input
 * index, its `similar` test reads those slots, and `cluster` works on the indices alone, so slots,
 * files and components must keep the same numbering. Links chain: two files can share a group
 * through a third without being close to each other.
 */
#include "Tools/AI/FindDuplicates/DuplicateFinder.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/PerceptualHash.h"
#include "Tools/Images/ImageEncoder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <numeric>
#include <vector>

namespace DuplicateFinder {

namespace {

/// Pieces of this size are read and hashed one after another; the file is never mapped.
constexpr qint64 readPiece = 1 << 20;

std::optional<QString> sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(readPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), readPiece);
        // A negative count is a read error and gives no hash; zero is the end of the file, so an
        // empty file still gets one.
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        // Only the first `got` bytes belong to this read; the rest of the buffer is uninitialised
        // or left over from the piece before.
        hash.addData(QByteArrayView(piece.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QList<QUuid> Group::duplicateIDs() const
{
    QList<QUuid> out;
    for (const QUuid &member : fileIDs) {
        if (member != keeperID)
            out << member;
    }
    return out;
}

QUuid largestFile(const QList<FileItem> &group)
{
    if (group.isEmpty())
        return {};
    const FileItem *best = &group.first();
    for (const FileItem &file : group) {
        if (file.byteSize > best->byteSize)
            best = &file;
    }
    return best->id;
}

std::optional<Fingerprint> fingerprint(const QUrl &url)
{
    const std::optional<QString> hash = sha256Of(url.toLocalFile());
    if (!hash)
        return std::nullopt;
    return Fingerprint{*hash, PerceptualHash::of(ImageEncoder::uprightImage(url))};
}

QList<QList<int>> cluster(int count, const std::function<bool(int, int)> &areSimilar)
{
    std::vector<int> parent(size_t(std::max(count, 0)));
    std::iota(parent.begin(), parent.end(), 0);
    // The first loop climbs to the root, the second points every index on the way straight at it,
    // which keeps later lookups short.
    const auto find = [&](int x) {
        int root = x;
        while (parent[size_t(root)] != root)
            root = parent[size_t(root)];
        while (parent[size_t(x)] != root) {
            const int next = parent[size_t(x)];
            parent[size_t(x)] = root;
            x = next;
        }
        return root;
    };
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // Joining the roots, not the indices, moves whole sets: if 0 and 1 are similar, 1
            // becomes their root; if 0 and 2 are too, root 1 is pointed at 2 and all three are
            // together.
            if (areSimilar(i, j))
                parent[size_t(find(i))] = find(j);
        }
    }
    // A root need not be its set's lowest index and a QHash has no order, so this list records the
    // roots as they are first met.
    QList<int> roots;
    QHash<int, QList<int>> members;
    for (int i = 0; i < count; ++i) {
        const int root = find(i);
        if (!members.contains(root))
            roots << root;
        members[root] << i;
    }
    QList<QList<int>> components;
    for (int root : roots)
        components << members.value(root);
    return components;
}

Result analyze(const QList<FileItem> &files, DuplicateSensitivity sensitivity, const Keeper &keeper,
               const std::function<void(double)> &progress, const std::function<bool()> &isCancelled)
{
    const qsizetype n = files.size();
    std::vector<std::optional<Fingerprint>> prints;
    prints.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (isCancelled && isCancelled())
            throw Cancelled();
        prints.push_back(fingerprint(files[i].url));
        if (progress)
            progress(double(i + 1) / double(n));
    }
    const double threshold = DuplicateSensitivities::distanceThreshold(sensitivity);
    const auto similar = [&](int a, int b) {
        const std::optional<Fingerprint> &x = prints[size_t(a)];
        const std::optional<Fingerprint> &y = prints[size_t(b)];
        if (!x || !y)
            return false;
        // Equal hashes settle it before the prints are looked at, so identical files that aren't
        // pictures are grouped under either setting.
        if (x->hash == y->hash)
            return true;
        if (sensitivity == DuplicateSensitivity::exact || !x->print || !y->print)
            return false;
        const std::optional<double> distance = PerceptualHash::distance(*x->print, *y->print);
        return distance && *distance <= threshold;
    };
    Result result;
    for (const QList<int> &component : cluster(int(n), similar)) {
        if (component.size() == 1) {
            result.uniqueIDs << files[component.first()].id;
            continue;
        }
        Group group{QUuid::createUuid(), {}, {}};
        QList<FileItem> members;
        for (int index : component) {
            group.fileIDs << files[index].id;
            members << files[index];
        }
        // The keeper's answer is taken unchecked; it must be the id of a member, or `duplicateIDs`
        // would list the whole group.
        group.keeperID = keeper ? keeper(members) : largestFile(members);
        result.groups << group;
    }
    return result;
}

} // namespace DuplicateFinder
