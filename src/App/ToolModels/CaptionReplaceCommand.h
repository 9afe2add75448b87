#pragma once

#include "Tools/Speech/Caption.h"

#include <QList>
#include <QPointer>
#include <QUndoCommand>
#include <QUuid>

class SubtitlesModel;

/// One caption edit on an undo stack: `before` at `position` of the model's captions becomes `after` (redo)
/// and back (undo). Either direction does nothing once the list is no longer the one the edit was made on
/// (its captions' ids differ, as after a new transcription), or when the model is gone. GUI thread; the
/// stack owns the command.
class CaptionReplaceCommand final : public QUndoCommand {
public:
    /// `captions` is the model's whole list before the edit.
    CaptionReplaceCommand(SubtitlesModel *model, const QList<Caption> &captions, int position,
                          QList<Caption> before, QList<Caption> after, const QString &action);

    void redo() override;
    void undo() override;

private:
    QPointer<SubtitlesModel> m_model;
    int m_position;
    QList<Caption> m_before;
    QList<Caption> m_after;
    QList<QUuid> m_idsBefore;
    QList<QUuid> m_idsAfter;
};
