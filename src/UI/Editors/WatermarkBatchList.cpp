#include "UI/Editors/WatermarkBatchList.h"

#include "UI/Components/AddMoreRow.h"
#include "UI/Components/FileRowDelegate.h"
#include "UI/Components/FileRowPainter.h"
#include "UI/Components/InsetCard.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

// The listed files, one row each; reset only when the list itself changes.
class WatermarkBatchList::Rows final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setFiles(const QList<FileItem> &files)
    {
        if (files == m_files)
            return;
        beginResetModel();
        m_files = files;
        endResetModel();
    }
    const FileItem &file(int row) const { return m_files.at(row); }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_files.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_files.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_files.at(index.row()).displayName();
        return {};
    }

private:
    QList<FileItem> m_files;
};

// The rows with the list card's hairline between each two, drawn over the rows' top edges.
class WatermarkBatchList::RowsView final : public QListView {
public:
    using QListView::QListView;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QListView::paintEvent(event);
        if (!model())
            return;
        QPainter painter(viewport());
        const QColor hair = pv::color(this, Palette::hair);
        for (int row = 1; row < model()->rowCount(); ++row) {
            const QRect line = visualRect(model()->index(row, 0));
            if (line.top() > event->rect().bottom())
                break;
            if (line.top() >= event->rect().top())
                painter.fillRect(QRect(0, line.top(), viewport()->width(), 1), hair);
        }
    }
};

WatermarkBatchList::WatermarkBatchList(ThumbnailCache &thumbnails, QString heading, Actions actions, QWidget *parent)
    : QWidget(parent), m_heading(std::move(heading)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("watermarkBatchList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = new pv::Label({}, pv::TypeToken::label, this);
    m_title->setObjectName(QStringLiteral("watermarkBatchList.heading"));
    column->addWidget(m_title);

    auto *card = new InsetCard(this);
    card->setObjectName(QStringLiteral("watermarkBatchList.card"));
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->setSpacing(0);
    m_rows = new Rows(this);
    m_view = new RowsView(card);
    m_view->setObjectName(QStringLiteral("watermarkBatchList.rows"));
    m_view->setAccessibleName(QStringLiteral("Files"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setUniformItemSizes(true);
    m_view->setMouseTracking(true);
    m_view->viewport()->setAutoFillBackground(false);
    // The card shows through the list. Only the base is cleared: a style sheet would make the whole palette
    // transparent, and the rows would take the light appearance for the dark one.
    QPalette clear = m_view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_view->setPalette(clear);
    m_view->setModel(m_rows);
    m_delegate = new FileRowDelegate(thumbnails, m_view, [this](const QModelIndex &index) {
        FileRowSpec spec;
        spec.file = m_rows->file(index.row());
        const QUuid id = spec.file.id;
        // Removed after the click is handled: the row's model is reset by the removal.
        spec.onRemove = [this, id] { QTimer::singleShot(0, this, [this, id] { m_actions.remove(id); }); };
        return spec;
    });
    m_view->setItemDelegate(m_delegate);
    inside->addWidget(m_view);
    inside->addWidget(new Hairline(card));
    auto *addMore = new AddMoreRow([this] { m_actions.addMore(); }, card);
    addMore->setObjectName(QStringLiteral("watermarkBatchList.addMore"));
    inside->addWidget(addMore);
    column->addWidget(card);
}

WatermarkBatchList::~WatermarkBatchList() = default;

void WatermarkBatchList::setFiles(const QList<FileItem> &files)
{
    const QString heading = m_heading.arg(files.size());
    m_title->setText(heading);
    m_title->setAccessibleName(heading);
    m_rows->setFiles(files);
    // The rows are as tall as they need: the stage's editor scrolls, not the card.
    m_view->setFixedHeight(int(files.size()) * FileRowPainter::rowHeight(FileRowContent{}));
}
