#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace pv {

/// Keeps one row widget per id in a box layout: rows of new ids are made, rows of kept ids are updated and
/// moved into the new order (so hover, focus and drafts survive), rows of gone ids are deleted later.
/// GUI thread. Ids are unique within one call. The layout's parent widget owns the rows; the layout holds
/// only these rows.
template <class Id> class KeyedList {
public:
    using Make = std::function<QWidget *(const Id &id, QWidget *parent)>;
    using Update = std::function<void(QWidget *row, const Id &id)>;

    KeyedList(QBoxLayout *layout, Make make, Update update = {})
        : m_layout(layout), m_make(std::move(make)), m_update(std::move(update))
    {
    }

    void setIds(const QList<Id> &ids)
    {
        QHash<Id, QPointer<QWidget>> kept;
        for (const Id &id : ids) {
            QPointer<QWidget> row = m_rows.take(id);
            if (!row)
                row = m_make(id, m_layout->parentWidget());
            else if (m_update)
                m_update(row, id);
            kept.insert(id, row);
        }
        for (const QPointer<QWidget> &gone : std::as_const(m_rows)) {
            if (gone) {
                m_layout->removeWidget(gone);
                gone->hide();
                gone->deleteLater();
            }
        }
        m_rows = std::move(kept);
        for (int index = 0; index < ids.size(); ++index) {
            QWidget *row = m_rows.value(ids[index]);
            // Only these rows are in the layout: the row in place is found without searching the list.
            const QLayoutItem *inPlace = m_layout->itemAt(index);
            if (!inPlace || inPlace->widget() != row) {
                m_layout->removeWidget(row);
                m_layout->insertWidget(index, row);
            }
        }
        m_ids = ids;
    }

    QWidget *row(const Id &id) const { return m_rows.value(id); }
    const QList<Id> &ids() const { return m_ids; }
    /// The layout the rows are kept in.
    QBoxLayout *layout() const { return m_layout; }

private:
    QBoxLayout *m_layout;
    Make m_make;
    Update m_update;
    QHash<Id, QPointer<QWidget>> m_rows;
    QList<Id> m_ids;
};

} // namespace pv
