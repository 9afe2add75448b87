#pragma once

#include "DesignSystem/Kit/UpdateGate.h"
#include "Tools/Speech/Caption.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QUuid>

#include <optional>

class CaptionRow;
class QPropertyAnimation;
class QUndoStack;
class SubtitlesModel;

/// The scrolling list of a subtitle model's captions. Only the rows near the viewport exist, kept by caption
/// id (a row whose field is being edited stays while scrolled away), and they are made a few per turn of the
/// event loop, so that hundreds of captions arriving never hold the window; each row's height comes from its
/// text layout, measured once the list is on screen: at once from the top down to what the viewport shows,
/// the rest a few per turn (until then the rest count as rows of the measured rows' mean height). It follows the active caption while the model lets it (`shouldFollowActiveCaption`) and the
/// owner does not hold it still, gliding that row to the middle; `scrollTo` does the same on request. A wheel
/// over the list or a pressed scroll bar pauses following until 250 ms pass without either; the list's own
/// scrolling never does. GUI thread; the model and the undo stack outlive the list.
class CaptionList final : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int spacing = 4;
    static constexpr int scrollIdleMs = 250;

    CaptionList(SubtitlesModel &model, QUndoStack *undo, QWidget *parent = nullptr);

    /// The lower-cased search text the rows tint their matches by; empty while search is closed.
    void setSearchQuery(const QString &query);
    /// While true (a search or go-to bar is open), playback does not move the list.
    void setHeld(bool held) { m_held = held; }
    /// Glides the row of `id` to the middle of the list.
    void scrollTo(const QUuid &id);
    /// The rows that exist now, by caption id.
    const QHash<QUuid, CaptionRow *> &rows() const { return m_rows; }
    CaptionRow *row(const QUuid &id) const { return m_rows.value(id); }
    /// Where the row of `id` starts in the list's content, or nothing.
    std::optional<int> offsetOf(const QUuid &id) const;
    /// The scroll position that centres `id`'s row.
    int centredValue(const QUuid &id) const;
    /// Whether a glide is under way.
    bool isGliding() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void captionsChanged();
    void layoutRows();
    void chainInReadingOrder(const QList<int> &order);
    void relayout();
    /// Forgets the measured heights: the captions, the selection or the width changed.
    void forgetHeights();
    /// Measures rows from the top until row `index` is measured or `budgetNs` is spent (never, if negative).
    void measureThrough(qsizetype index, qint64 budgetNs = -1) const;
    /// Measures rows from the top until the measured rows reach down past `y`.
    void measureDownTo(int y) const;
    /// Measures rows from the top until `count` rows are and they reach down past `downTo`, or until
    /// `budgetNs` is spent (never, if negative); then sizes the canvas to what is known.
    void measureRows(qsizetype count, int downTo, qint64 budgetNs) const;
    /// The top of row `index` in the content: measured, or estimated below the measured rows.
    int offsetAt(qsizetype index) const;
    void measureMore();
    void refreshRows();
    void activeChanged();
    void userScrolled();

    SubtitlesModel &m_model;
    QPointer<QUndoStack> m_undo;
    QWidget *m_canvas;
    mutable QList<int> m_offsets; // top of each measured caption's row, plus the end of the last one
    mutable int m_measuredWidth = -1;
    QHash<QUuid, int> m_indexOf;
    QHash<QUuid, CaptionRow *> m_rows;
    mutable QHash<QString, int> m_heights; // by text, width and selection
    std::optional<QUuid> m_active;        // the caption whose row was last drawn as playing
    // makes the rows a turn could not make
    pv::UpdateGate *m_more = new pv::UpdateGate([this] { layoutRows(); }, this);
    // measures the rows below the viewport, a few per turn
    pv::UpdateGate *m_measureRest = new pv::UpdateGate([this] { measureMore(); }, this);
    QString m_query;
    bool m_held = false;
    bool m_laying = false; // inside layoutRows
    QPropertyAnimation *m_glide;
    QTimer m_scrollIdle;
};
