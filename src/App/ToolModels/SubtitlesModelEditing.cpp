// The caption editing half of SubtitlesModel: pending text, text changes, nudges, merge, split, delete.

#include "App/ToolModels/SubtitlesModel.h"

#include "App/ToolModels/CaptionReplaceCommand.h"
#include "Tools/Speech/CaptionSegmenter.h"

#include <QUndoStack>

#include <algorithm>
#include <limits>

namespace {

// These five names reach `CaptionReplaceCommand` through `replace` as its action text; without an
// undo stack they go unused.
const QString editCaption = QStringLiteral("Edit Caption");
const QString nudgeTiming = QStringLiteral("Nudge Timing");
const QString mergeCaptions = QStringLiteral("Merge Captions");
const QString splitCaption = QStringLiteral("Split Caption");
const QString deleteCaption = QStringLiteral("Delete Caption");

// Breaks at spaces only, so a line feed would stay inside a word; callers therefore pass flattened
// text.
QStringList wordsOf(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

/// `words` as one or two lines joined by a line feed; on one line when no layout fits.
QString laidOut(const QStringList &words)
{
    const std::optional<QStringList> lines = CaptionSegmenter::wrap(words);
    return lines ? lines->join(u'\n') : words.join(u' ');
}

} // namespace

// Holds one edit at a time: a call for another caption replaces the earlier text without writing
// it.
void SubtitlesModel::setPendingEdit(const QUuid &id, const QString &text)
{
    m_pendingEdit = PendingEdit{id, text};
}

void SubtitlesModel::clearPendingEdit(const QUuid &id)
{
    if (m_pendingEdit && m_pendingEdit->id == id)
        m_pendingEdit.reset();
}

bool SubtitlesModel::commitPendingEdit(QUndoStack *undo)
{
    if (!m_pendingEdit)
        return false;
    // Emptied before the text is written, so a commit triggered by the caption change finds
    // nothing pending.
    const PendingEdit edit = *std::exchange(m_pendingEdit, std::nullopt);
    // `updateText` does not report whether it did anything (unknown id, same text), so the lists
    // are compared.
    const QList<Caption> before = m_captions;
    updateText(edit.id, edit.text, undo);
    return m_captions != before;
}

QString SubtitlesModel::clampToTwoLines(const QString &text)
{
    const QStringList pieces = text.split(u'\n');
    if (pieces.size() < 3)
        return text;
    // "a\nb\nc\nd" becomes "a\nb c d".
    return pieces.first() + u'\n' + pieces.mid(1).join(u' ');
}

void SubtitlesModel::updateText(const QUuid &id, const QString &text, QUndoStack *undo)
{
    const std::optional<int> index = indexOf(id);
    if (!index)
        return;
    Caption changed = m_captions.at(*index);
    // Clamped before the comparison, so text that differs only in its folded lines adds no undo
    // step.
    const QString clamped = clampToTwoLines(text);
    if (clamped == changed.text)
        return;
    changed.text = clamped;
    replace(*index, 1, {changed}, undo, editCaption);
}

void SubtitlesModel::nudge(const QUuid &id, double startBy, double endBy, QUndoStack *undo)
{
    const std::optional<int> index = indexOf(id);
    if (!index)
        return;
    const int i = *index;
    const Caption &current = m_captions.at(i);
    // The first caption may move back to 0; the last has no upper limit.
    const double lowerBound = i > 0 ? m_captions.at(i - 1).end : 0.0;
    const double upperBound =
        i + 1 < m_captions.size() ? m_captions.at(i + 1).start : std::numeric_limits<double>::max();

    // For a caption from 1.0 to 3.0 s, a `startBy` of 2.5 aims at 3.5 and stops at 2.8, which is
    // 0.2 s before the end.
    Caption changed = current;
    // The shortest length is applied after the neighbour's bound, so it wins when the two disagree.
    if (startBy != 0)
        changed.start = std::min(std::max(lowerBound, current.start + startBy), current.end - shortestNudgedCaption);
    // Measured from the start as already moved, so this must come second: the start is limited by
    // the old end, the end by the new start.
    if (endBy != 0)
        changed.end = std::max(std::min(current.end + endBy, upperBound), changed.start + shortestNudgedCaption);
    // A caption already pressed against its limit leaves no undo step.
    if (changed == current)
        return;
    replace(i, 1, {changed}, undo, nudgeTiming);
}

void SubtitlesModel::mergeWithNext(const QUuid &id, QUndoStack *undo)
{
    const std::optional<int> index = indexOf(id);
    if (!index || *index + 1 >= m_captions.size())
        return;
    const Caption &first = m_captions.at(*index);
    const Caption &second = m_captions.at(*index + 1);
    const QString joined = first.flattened() + u' ' + second.flattened();
    const std::optional<QStringList> lines = CaptionSegmenter::wrap(wordsOf(joined));
    // Keeps the first caption's id and covers the gap between the two: 1–2 s and 3–4 s give 1–4 s.
    // Built before `replace`, which changes the list that `first` and `second` refer to.
    const Caption merged{first.id, first.start, second.end, lines ? lines->join(u'\n') : joined};
    replace(*index, 2, {merged}, undo, mergeCaptions);
    setSelectedCaptionID(merged.id);
}

void SubtitlesModel::split(const QUuid &id, QUndoStack *undo)
{
    const std::optional<int> index = indexOf(id);
    if (!index)
        return;
    const Caption &caption = m_captions.at(*index);
    const QString flattened = caption.flattened();
    const QStringList words = wordsOf(flattened);
    // Two words guarantee that neither half is empty.
    if (words.size() < 2)
        return;
    // Integer division gives the odd word to the second half: five words become two and three.
    const QStringList firstWords = words.mid(0, words.size() / 2);
    const QStringList secondWords = words.mid(words.size() / 2);

    // Characters as the reader sees them: a combined letter or an emoji counts once.
    const double share = double(CaptionSegmenter::characterCount(firstWords.join(u' '))) /
                         double(CaptionSegmenter::characterCount(flattened));
    // Time is shared by text length: 5 of 15 characters cut a 2–5 s caption at 3 s. The clamp
    // leaves each half at least a tenth, however short its words.
    const double fraction = std::clamp(share, 0.1, 0.9);
    const double length = std::max(caption.end - caption.start, 0.0);
    const double splitTime = caption.start + fraction * length;

    const Caption firstHalf{caption.id, caption.start, splitTime, laidOut(firstWords)};
    // Starts exactly where the first half ends. Only this half needs a new id, as the first keeps
    // the caption's own.
    const Caption secondHalf{QUuid::createUuid(), splitTime, caption.end, laidOut(secondWords)};
    replace(*index, 1, {firstHalf, secondHalf}, undo, splitCaption);
    setSelectedCaptionID(firstHalf.id);
}

void SubtitlesModel::remove(const QUuid &id, QUndoStack *undo)
{
    const std::optional<int> index = indexOf(id);
    if (!index)
        return;
    // Read before the deletion, since slots reacting to the change may alter the selection.
    const bool wasSelected = m_selectedCaptionID == id;
    replace(*index, 1, {}, undo, deleteCaption);
    if (!wasSelected)
        return;
    // After the deletion the same index names the caption that followed; past the end, the new
    // last one is taken, or none from an empty list.
    if (*index < m_captions.size())
        setSelectedCaptionID(m_captions.at(*index).id);
    else
        setSelectedCaptionID(m_captions.isEmpty() ? std::nullopt : std::optional<QUuid>(m_captions.last().id));
}

// The index holds only until the list next changes.
std::optional<int> SubtitlesModel::indexOf(const std::optional<QUuid> &id) const
{
    if (!id)
        return std::nullopt;
    for (int i = 0; i < m_captions.size(); ++i) {
        if (m_captions.at(i).id == *id)
            return i;
    }
    return std::nullopt;
}

void SubtitlesModel::replace(int position, int count, const QList<Caption> &replacement, QUndoStack *undo,
                             const QString &action)
{
    // Checked first because `mid` would silently shorten a range that runs past the end. A count
    // of 0 is valid and only inserts.
    if (position < 0 || count < 0 || position + count > m_captions.size())
        return;
    const QList<Caption> before = m_captions.mid(position, count);
    // The stack takes ownership of the command.
    if (undo)
        undo->push(new CaptionReplaceCommand(this, m_captions, position, before, replacement, action)); // applies it
    else
        replaceSlice(position, count, replacement);
}

void SubtitlesModel::replaceSlice(int position, qsizetype count, const QList<Caption> &replacement)
{
    if (position < 0 || count < 0 || position + count > m_captions.size())
        return;
    // Edits a copy and hands it over once, so observers never see the list with the old captions
    // gone and the new ones not yet in.
    QList<Caption> changed = m_captions;
    changed.remove(position, count);
    for (qsizetype i = 0; i < replacement.size(); ++i)
        changed.insert(position + i, replacement.at(i));
    setCaptions(changed);
}
