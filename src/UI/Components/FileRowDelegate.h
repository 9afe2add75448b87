#pragma once

#include "UI/Components/FileRowPainter.h"

#include <QFuture>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QListView;
class QTimer;
class ThumbnailCache;

/// Paints the rows of a long file list (thousands of files) in a QListView through the same painter as
/// FileRow, so the two look alike. A row's thumbnail is asked of the cache when the row is first painted;
/// a request not yet answered is dropped when its row scrolls out of view or leaves the model, and gives up
/// after `loadDeadline`. A click inside a row's remove circle calls its `onRemove`.
/// GUI thread; the cache and the view (not owned) must outlive the delegate.
class FileRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using SpecAt = std::function<FileRowSpec(const QModelIndex &index)>;
    static constexpr std::chrono::seconds loadDeadline{10};
    static constexpr double requestSize = FileRowPainter::thumbnailRequestSize;

    /// `specAt` gives the inputs of the row at an index. Set the view's model first: the delegate follows its
    /// rows leaving.
    FileRowDelegate(ThumbnailCache &cache, QListView *view, SpecAt specAt);
    ~FileRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// Thumbnail requests made so far, those answered with a picture, and those still waiting.
    int requestsStarted() const { return m_requestsStarted; }
    int requestsAnswered() const { return m_requestsAnswered; }
    int requestsPending() const { return int(m_pending.size()); }

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    struct Pending {
        QPersistentModelIndex index;
        QFuture<std::optional<QImage>> future;
        std::unique_ptr<QTimer> deadline;
    };

    void request(const QUrl &url, const QModelIndex &index) const;
    void drop(const QString &key) const;
    /// Drops the requests whose rows are no longer in view.
    void dropHidden() const;

    ThumbnailCache &m_cache;
    QListView *m_view;
    SpecAt m_specAt;
    // Requests start from paint(), which Qt declares const.
    mutable QHash<QString, std::shared_ptr<Pending>> m_pending;
    mutable int m_requestsStarted = 0;
    int m_requestsAnswered = 0;
};
