/*
 * Shows the receipt rows in an editable grid and sends every edit straight back to the receipts
 * model; the table model keeps no copy of the rows. A keystroke travels from the delegate's line
 * edit through commitData to setData, which puts a changed copy of the row back with setRow and
 * announces one cell. The view then offers that cell to the open editor, which leaves its text
 * alone because it already matches. The m_writing flag, shared by setData and the rowChanged
 * handler, keeps a row-wide announcement out of that loop.
 */
#include "UI/AI/ReceiptsReviewTable.h"

#include "App/AI/ReceiptsModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"
#include "Tools/Language/ReceiptColumns.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int fileColumn = 0;

// Maps a column to the string it edits; column 0 and anything past 7 give null, which setData
// turns into a refusal. The numbers must follow the order of ReceiptColumns::values(), which
// data() reads by: if the two part, an edit lands in another field than the one shown. The result
// points into `row` and lives no longer than it.
QString *field(ReceiptRow &row, int column)
{
    switch (column) {
    case 1: return &row.vendor;
    case 2: return &row.date;
    case 3: return &row.currency;
    case 4: return &row.subtotal;
    case 5: return &row.tax;
    case 6: return &row.total;
    case 7: return &row.category;
    default: return nullptr;
    }
}

/// Tints an empty field, and writes every keystroke of its editor through.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The tint goes down first and the base paint draws over it. The value is read on each
        // paint, so the tint leaves once the first character is written.
        if (index.column() != fileColumn && index.data(Qt::EditRole).toString().isEmpty()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            QColor tint = pv::color(option.widget, Palette::warning);
            tint.setAlphaF(0.16f);
            painter->fillPath(pv::shape::rounded(QRectF(option.rect).adjusted(2, 2, -2, -2), 6), tint);
            painter->restore();
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        // Typing emits textEdited but setText does not, so filling the editor from the model never
        // commits back. The cast is needed because createEditor is const and the signal is not.
        connect(editor, &QLineEdit::textEdited, this, [this, editor] {
            Q_EMIT const_cast<CellDelegate *>(this)->commitData(editor);
        });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Only a different value replaces the editor's text, so the cursor stays where the user types.
        auto *line = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }
};

} // namespace

ReceiptsTableModel::ReceiptsTableModel(ReceiptsModel &receipts, QObject *parent)
    : QAbstractTableModel(parent), m_receipts(receipts)
{
    // A reset makes the view drop any open editor and read every cell again.
    connect(&receipts, &ReceiptsModel::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&receipts, &ReceiptsModel::rowChanged, this, [this](int row) {
        if (m_writing)
            return; // our own edit: its cell was announced alone
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int ReceiptsTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_receipts.rows().size());
}

int ReceiptsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ReceiptColumns::headers().size());
}

QVariant ReceiptsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_receipts.rows().size())
        return {};
    const QStringList values = ReceiptColumns::values(m_receipts.rows().at(index.row()));
    // A column past the end of the list gives an empty string instead of failing.
    const QString value = values.value(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return value;
    case Qt::AccessibleTextRole:
        // A blank cell still says which field it is, so a screen reader can tell a gap from nothing.
        return value.isEmpty() ? ReceiptColumns::headers().value(index.column()) + QStringLiteral(", blank") : value;
    case Qt::ToolTipRole: return index.column() == fileColumn ? QVariant(value) : QVariant();
    default: return {};
    }
}

QVariant ReceiptsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return ReceiptColumns::headers().value(section);
    return {};
}

Qt::ItemFlags ReceiptsTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled;
    // Without the editable flag the view opens no editor on a file name, although every edit
    // trigger is on.
    return index.column() == fileColumn ? base : base | Qt::ItemIsEditable;
}

bool ReceiptsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_receipts.rows().size())
        return false;
    // setRow takes a whole row, so one field changes in a copy and the others go back as they
    // were.
    ReceiptRow row = m_receipts.rows().at(index.row());
    QString *target = field(row, index.column());
    if (!target)
        return false;
    *target = value.toString();
    // Held only around setRow: left on, it would hide later changes made elsewhere from the view.
    m_writing = true;
    m_receipts.setRow(index.row(), row);
    m_writing = false;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

const QList<int> &ReceiptsReviewTable::widths()
{
    // The file name, then columns 1 to 7 of field(). They add up to 860 px, so a narrower view
    // scrolls.
    static const QList<int> list{160, 150, 100, 70, 90, 80, 90, 120};
    return list;
}

ReceiptsReviewTable::ReceiptsReviewTable(ReceiptsModel &receipts, QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("receiptsReviewTable"));
    setAccessibleName(QStringLiteral("Receipts"));
    // Comes before the column widths below, because the header has no sections to size until a
    // model is set.
    setModel(new ReceiptsTableModel(receipts, this));
    // The view does not take ownership of a delegate, so the parent is what frees it.
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTextElideMode(Qt::ElideMiddle);
    setWordWrap(false);
    setShowGrid(false);
    setFont(pv::font(pv::TypeToken::body));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setFont(pv::font(pv::TypeToken::section));
    for (int column = 0; column < widths().size(); ++column)
        setColumnWidth(column, widths().at(column));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMaximumHeight(420);
}
