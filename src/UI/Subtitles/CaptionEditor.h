#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>

class CaptionList;
class QLineEdit;
class QToolButton;
class QUndoStack;
class SubtitlesModel;
class TimeStepperField;
namespace pv {
class Label;
class Switch;
} // namespace pv

/// The caption column once captions exist: a bar with the position ("Caption 3 of 12"), search and go-to
/// buttons (Ctrl+F, Ctrl+J) and the Follow switch; the search bar, which steps through the captions holding
/// a text (Return: next, Escape: close), or the go-to bar, which sends the player to a typed time; then the
/// caption list. At most one bar is open; while one is, playback does not move the list. Each bar is made
/// the first time it opens. Matches are found again whenever the captions change, keeping the current match
/// while it still matches. GUI thread; the model and the undo stack outlive the editor.
class CaptionEditor final : public QWidget {
    Q_OBJECT

public:
    /// `clipDuration` is read whenever the go-to bar opens (0 while unknown).
    CaptionEditor(SubtitlesModel &model, QUndoStack *undo, std::function<double()> clipDuration,
                  QWidget *parent = nullptr);

    CaptionList *list() const { return m_list; }
    bool isSearchShown() const { return m_searchShown; }
    bool isGotoShown() const { return m_gotoShown; }
    const QList<QUuid> &matchIDs() const { return m_matchIDs; }
    int matchIndex() const { return m_matchIndex; }
    /// "<i> of <n>", "No match" or nothing.
    QString matchText() const;

    void toggleSearch();
    void closeSearch();
    void toggleGoto();
    void jumpToMatch(int step);
    /// Seeks to `seconds` and selects the caption at or before it.
    void goTo(double seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setQuery(const QString &query);
    void recomputeMatches();
    void keepMatchesFresh();
    void showMatch();
    void refreshBars();
    void refreshPosition();
    void makeSearchBar();
    void makeGotoBar();

    SubtitlesModel &m_model;
    std::function<double()> m_clipDuration;
    pv::Label *m_position;
    pv::Switch *m_follow;
    QWidget *m_searchBar = nullptr; // made when first opened
    QLineEdit *m_searchField = nullptr;
    pv::Label *m_matchLabel = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QWidget *m_gotoBar = nullptr; // made when first opened
    TimeStepperField *m_gotoField = nullptr;
    pv::Label *m_gotoOf = nullptr;
    CaptionList *m_list;

    bool m_searchShown = false;
    QString m_searchQuery;
    QList<QUuid> m_matchIDs;
    int m_matchIndex = 0;
    bool m_gotoShown = false;
    double m_gotoSeconds = 0;
};
