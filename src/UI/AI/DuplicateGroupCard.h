#pragma once

#include "UI/AI/DuplicateSetsModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;
class ThumbnailCache;

namespace pv {
class Label;
} // namespace pv

/// The real controls of one set of duplicates, laid over its card in the sets list while that set is the
/// one in use (the list paints every other set): "Set 2" with "keep 1, remove n" and a scrolling row of the
/// set's photos in set order. The keeper has an accent border, a check mark and "Keep"; the others are dimmed
/// and read "Duplicate". A click on a photo (or Space on it) makes it the keeper (`onChoose`); its eye button
/// asks for a larger view (`onPreview`). Tab walks the photos and eyes in order, and past either end asks
/// `onLeave` where to go. The card's glass is painted by the list under it. GUI thread; the cache outlives
/// the card.
class DuplicateGroupCard final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const QUuid &setID, const QUuid &fileID)> onChoose;
        std::function<void(const FileItem &)> onPreview;
        /// Tab (`next`) or Shift+Tab went past the last or the first control.
        std::function<void(bool next)> onLeave;
        /// The keyboard moved the focus to `control` (for the view around to bring it into sight).
        std::function<void(QWidget *control)> onKeyboardFocus;
    };

    DuplicateGroupCard(ThumbnailCache &thumbnails, Actions actions, QWidget *parent = nullptr);
    ~DuplicateGroupCard() override;

    /// Shows `set` under `title`; a new keeper of the same members changes the entries in place, so the
    /// focus stays where it was.
    void setSet(const QString &title, const DuplicateSetsModel::Set &set);
    const DuplicateSetsModel::Set &set() const { return m_set; }

    /// The photo and eye buttons in Tab order.
    QList<QAbstractButton *> controls() const;
    /// Gives the keyboard focus to the first (or last) control.
    void focusEnd(bool first, Qt::FocusReason reason);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class Thumb;
    class Eye;
    struct Entry {
        Thumb *thumb;
        Eye *eye;
        pv::Label *role;
    };

    void rebuildEntries();
    void showRoles();
    void place();
    void showControl(QAbstractButton *control);

    ThumbnailCache &m_thumbnails;
    Actions m_actions;
    DuplicateSetsModel::Set m_set;
    pv::Label *m_title;
    pv::Label *m_count;
    QScrollArea *m_scroll;
    QWidget *m_strip;
    QList<Entry> m_entries;
};
