/*
 * Shows the subtitle model's captions as list rows. `m_ids` is the row list as the views know it,
 * while texts, times, selection and playing state are read from the subtitle model when a row is
 * asked for. New captions go through `captionsChanged`, which turns the difference between the two
 * id lists into at most one removal and one insertion. A new selected or playing caption goes
 * through `rowsLookChanged`. Once views are attached, `m_ids` must change only between the begin
 * and end calls, or their row count goes wrong.
 */
#include "UI/Subtitles/CaptionListModel.h"

#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/ToolModels/SubtitlesModel.h"

#include <algorithm>
#include <utility>

CaptionListModel::CaptionListModel(SubtitlesModel &model, QObject *parent)
    : QAbstractListModel(parent), m_model(model), m_selected(model.selectedCaptionID()), m_active(model.activeCaptionID())
{
    for (const Caption &caption : model.captions())
        m_ids << caption.id;
    connect(&model, &SubtitlesModel::captionsChanged, this, &CaptionListModel::captionsChanged);
    connect(&model, &SubtitlesModel::selectedCaptionIDChanged, this, [this] {
        // The id from before is announced along with the new one, so the row that lost the look is
        // drawn again too. An empty id finds no row and is skipped.
        const std::optional<QUuid> before = std::exchange(m_selected, m_model.selectedCaptionID());
        rowsLookChanged({before, m_selected});
    });
    connect(&model, &SubtitlesModel::activeCaptionIDChanged, this, [this] {
        const std::optional<QUuid> before = std::exchange(m_active, m_model.activeCaptionID());
        rowsLookChanged({before, m_active});
    });
}

int CaptionListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_ids.size()); }

QVariant CaptionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Caption &shown = caption(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shown.text;
    case Qt::AccessibleTextRole:
        // What the row paints: its start time and its text.
        return SubtitlesTexts::shortTimecode(shown.start) + QStringLiteral(", ") + shown.flattened();
    // The first state that holds is told: a caption both playing and selected reads as "Playing".
    case Qt::AccessibleDescriptionRole:
        // The look a colour alone tells.
        if (m_model.activeCaptionID() == shown.id)
            return QStringLiteral("Playing");
        if (isSelected(index.row()))
            return QStringLiteral("Selected");
        if (isMatch(index.row()))
            return QStringLiteral("Matches the search");
        return {};
    default:
        return {};
    }
}

const Caption &CaptionListModel::caption(int row) const
{
    // The captions change before the rows do: while the views are told, a row is found by its id.
    const QList<Caption> &captions = m_model.captions();
    const QUuid &id = m_ids.at(row);
    if (row < captions.size() && captions[row].id == id)
        return captions[row];
    const auto found = std::find_if(captions.begin(), captions.end(), [&id](const Caption &c) { return c.id == id; });
    // A row whose caption has left the model but is not yet removed gets this empty caption, so
    // there is still something to refer to.
    static const Caption gone;
    return found == captions.end() ? gone : *found;
}

QModelIndex CaptionListModel::indexOf(const std::optional<QUuid> &id) const
{
    if (!id)
        return {};
    const qsizetype row = m_ids.indexOf(*id);
    return row < 0 ? QModelIndex() : index(int(row));
}

bool CaptionListModel::isSelected(int row) const { return m_model.selectedCaptionID() == m_ids.at(row); }

bool CaptionListModel::isOnPill(int row) const { return m_model.activeCaptionID() == m_ids.at(row) || isSelected(row); }

bool CaptionListModel::isMatch(int row) const
{
    // The query is used as given against lower-cased text, so the caller must lower-case it: "cat"
    // finds "The Cat", "Cat" does not.
    return !m_query.isEmpty() && caption(row).flattened().toLower().contains(m_query);
}

void CaptionListModel::setSearchQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void CaptionListModel::captionsChanged()
{
    QList<QUuid> ids;
    ids.reserve(m_model.captions().size());
    for (const Caption &caption : m_model.captions())
        ids << caption.id;
    // The head and tail both lists share stay; the run between them goes and the new run comes in.
    const qsizetype shorter = std::min(ids.size(), m_ids.size());
    qsizetype head = 0;
    while (head < shorter && ids[head] == m_ids[head])
        ++head;
    // Stopping at `shorter - head` keeps ids of the head from being counted again: going from A A
    // to A gives head 1 and tail 0, so row 1 is removed.
    qsizetype tail = 0;
    while (tail < shorter - head && ids[ids.size() - 1 - tail] == m_ids[m_ids.size() - 1 - tail])
        ++tail;
    // From A B C D to A X C D the head is 1 and the tail 2: row 1 is removed here and a new row 1
    // inserted below.
    if (m_ids.size() - tail > head) {
        beginRemoveRows({}, int(head), int(m_ids.size() - tail - 1));
        m_ids.remove(head, m_ids.size() - tail - head);
        endRemoveRows();
    }
    if (ids.size() - tail > head) {
        beginInsertRows({}, int(head), int(ids.size() - tail - 1));
        // After the removal `m_ids` holds just the shared head and tail, so taking the whole new
        // list adds exactly the announced run.
        m_ids = ids;
        endInsertRows();
    }
    // The captions that stayed may have new texts and times.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void CaptionListModel::rowsLookChanged(const QList<std::optional<QUuid>> &ids)
{
    for (const std::optional<QUuid> &id : ids)
        if (const QModelIndex changed = indexOf(id); changed.isValid())
            Q_EMIT dataChanged(changed, changed);
}
