/*
 * Replays one caption edit in either direction by swapping a slice of the model's list. The
 * constructor works out the order of ids on both sides of the edit, and redo and undo compare the
 * live list with it before they touch anything.
 */
#include "App/ToolModels/CaptionReplaceCommand.h"

#include "App/ToolModels/SubtitlesModel.h"

namespace {

QList<QUuid> idsOf(const QList<Caption> &captions)
{
    QList<QUuid> ids;
    ids.reserve(captions.size());
    for (const Caption &caption : captions)
        ids.append(caption.id);
    return ids;
}

} // namespace

CaptionReplaceCommand::CaptionReplaceCommand(SubtitlesModel *model, const QList<Caption> &captions, int position,
                                             QList<Caption> before, QList<Caption> after, const QString &action)
    : QUndoCommand(action), m_model(model), m_position(position), m_before(std::move(before)),
      m_after(std::move(after)), m_idsBefore(idsOf(captions))
{
    // The edit is rehearsed on a copy. With three captions, position 1, one caption before and two
    // after, undo later expects four ids.
    QList<Caption> edited = captions;
    edited.remove(position, m_before.size());
    for (qsizetype i = 0; i < m_after.size(); ++i)
        edited.insert(position + i, m_after.at(i));
    m_idsAfter = idsOf(edited);
}

void CaptionReplaceCommand::redo()
{
    if (m_model && idsOf(m_model->captions()) == m_idsBefore)
        m_model->replaceSlice(m_position, m_before.size(), m_after);
}

void CaptionReplaceCommand::undo()
{
    if (m_model && idsOf(m_model->captions()) == m_idsAfter)
        m_model->replaceSlice(m_position, m_after.size(), m_before);
}
