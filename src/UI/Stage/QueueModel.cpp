/*
 * Keeps a queue card's rows and announces changes to the view as narrowly as it can. New rows
 * enter through setRows, which either resets the list or hands each row to setRow, and setRow
 * signals only a row that differs. Thumbnails are not a data() role: thumbnail() answers from the
 * cache, a miss starts a load, and the arriving image signals the file's rows.
 */
#include "UI/Stage/QueueModel.h"

#include "UI/Components/WhenResult.h"
#include "UI/Stage/StageRules.h"

#include "Util/ThumbnailCache.h"

namespace {

// Asked at a file row tile's size: the queue's tiles are smaller still, and the pictures are shared.
constexpr double thumbnailSize = 72;

} // namespace

QueueModel::QueueModel(ThumbnailCache &thumbnails, QObject *parent)
    : QAbstractListModel(parent), m_thumbnails(thumbnails)
{
}

int QueueModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant QueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QueueRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.file.displayName();
    if (role == Qt::AccessibleTextRole)
        return StageRules::queueRowText(row);
    return {};
}

void QueueModel::setRows(const QList<QueueRow> &rows)
{
    // Rows are matched by file id and position, so a reorder resets too, while a new state or
    // estimate alone does not.
    const bool sameFiles = rows.size() == m_rows.size() &&
                           std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                      [](const QueueRow &a, const QueueRow &b) { return a.file.id == b.file.id; });
    if (!sameFiles) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i)
        setRow(i, rows.at(i));
}

void QueueModel::setRow(int index, const QueueRow &row)
{
    if (index < 0 || index >= m_rows.size() || m_rows.at(index) == row)
        return;
    m_rows[index] = row;
    Q_EMIT dataChanged(this->index(index), this->index(index));
}

std::optional<QImage> QueueModel::thumbnail(int index)
{
    const QUrl url = m_rows.at(index).file.url;
    if (auto image = m_thumbnails.cached(url, thumbnailSize))
        return image;
    if (!m_asked.contains(url)) {
        // Marked before the load and never cleared, so neither repaints in between nor a load
        // without an image ask again.
        m_asked.insert(url);
        whenResult(m_thumbnails.image(url, thumbnailSize), this, [this, url](const std::optional<QImage> &image) {
            if (!image)
                return;
            // Rows may have moved while the image loaded, and several may share the file, so they
            // are looked up by URL on arrival.
            for (int i = 0; i < m_rows.size(); ++i)
                if (m_rows.at(i).file.url == url)
                    Q_EMIT dataChanged(this->index(i), this->index(i));
        });
    }
    return std::nullopt;
}
