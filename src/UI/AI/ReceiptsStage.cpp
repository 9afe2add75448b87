/*
 * Supplies the receipts tool's wording, its start action and its result panel to the shared
 * language stage. The panel reads everything it shows from the receipts model: any change of the
 * rows, of one row or of the save error runs the same refresh(), which rewrites the count, the
 * flag and the error note. Edits made in the table therefore come back to the header through the
 * model, not through the table.
 */
#include "UI/AI/ReceiptsStage.h"

#include "UI/AI/AITexts.h"
#include "UI/AI/ReceiptsReviewTable.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Stage/TwoPanelStage.h"

#include "App/AI/ReceiptsModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

/// The review: its header, following the edits, the table, and a failed save's sentence.
class ReceiptsReview final : public QWidget {
public:
    ReceiptsReview(ReceiptsModel &receipts, QWidget *parent) : QWidget(parent), m_receipts(receipts)
    {
        setObjectName(QStringLiteral("receiptsReview"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto *header = new QHBoxLayout;
        header->setSpacing(8);
        m_count = pv::formText({}, pv::TypeToken::title2, QStringLiteral("receiptsReview.count"), this);
        m_count->setColor(Palette::fg);
        header->addWidget(m_count);
        m_flag = new QWidget(this);
        auto *flagRow = new QHBoxLayout(m_flag);
        flagRow->setContentsMargins(0, 0, 0, 0);
        flagRow->setSpacing(4);
        m_flagText = pv::formText({}, pv::TypeToken::smallStrong, QStringLiteral("receiptsReview.flagged"), m_flag);
        m_flagText->setColor(Palette::ember);
        flagRow->addWidget(m_flagText);
        flagRow->addWidget(new pv::SymbolView(QStringLiteral("exclamationmark.triangle"), 12, Palette::ember, m_flag));
        header->addWidget(m_flag);
        header->addStretch(1);
        header->addWidget(pv::formText(QStringLiteral("Blank cells weren't on the receipt"), pv::TypeToken::caption,
                                       QStringLiteral("receiptsReview.hint"), this));
        column->addLayout(header);
        column->addWidget(new ReceiptsReviewTable(receipts, this));
        // Remembers the slot right below the table, before the stretch is added: the header is
        // item 0 and the table item 1, so a note goes in at 2 and pushes the stretch to 3.
        m_noteAt = column->count();
        column->addStretch(1);
        connect(&receipts, &ReceiptsModel::rowsChanged, this, [this] { refresh(); });
        // The row number is ignored, because one edit can change the number of flagged rows.
        connect(&receipts, &ReceiptsModel::rowChanged, this, [this] { refresh(); });
        connect(&receipts, &LanguageRunModel::saveErrorChanged, this, [this] { refresh(); });
        // Comes last, since refresh() uses the labels and the note's position set above.
        refresh();
    }

private:
    void refresh()
    {
        pv::setFormText(m_count, AITexts::receiptCount(int(m_receipts.rows().size())));
        const int flagged = m_receipts.flaggedCount();
        m_flag->setVisible(flagged >= 1);
        pv::setFormText(m_flagText, QStringLiteral("%1 need a look").arg(flagged));
        // The old note goes on every refresh, so two never stand together. The QPointer turns null
        // with the delete, which makes the next pass harmless when no new note was made.
        delete m_note;
        if (!m_receipts.saveError().isEmpty()) {
            m_note = new StageNote(m_receipts.saveError(), QStringLiteral("exclamationmark.triangle"), this);
            m_note->setObjectName(QStringLiteral("receiptsReview.saveError"));
            // The cast holds because the constructor installs a QVBoxLayout on this widget.
            static_cast<QVBoxLayout *>(layout())->insertWidget(m_noteAt, m_note, 0, Qt::AlignHCenter);
        }
    }

    ReceiptsModel &m_receipts;
    pv::Label *m_count;
    QWidget *m_flag;
    pv::Label *m_flagText;
    QPointer<StageNote> m_note;
    int m_noteAt = 0;
};

} // namespace

// The start action captures the `receipts` parameter and not m_receipts, because the base is
// constructed before the members of this class are set.
ReceiptsStage::ReceiptsStage(const ToolStageInputs &inputs, AppServices &services, ReceiptsModel &receipts,
                             QWidget *parent)
    : LanguageToolStage(inputs, services, receipts, [&receipts](const QList<FileItem> &files) { receipts.start(files); },
                        {QStringLiteral("Drop receipts to pull them into a spreadsheet"), QStringLiteral("Images · PDF"),
                         QStringLiteral("tablecells"), QStringLiteral("Reading receipts…"),
                         QStringLiteral("Your rows appear here"),
                         QStringLiteral("Date, merchant, total and tax for each receipt — read on your computer, never "
                                        "made up.")},
                        parent),
      m_receipts(receipts)
{
    setObjectName(QStringLiteral("receiptsStage"));
    // By now the base is complete and m_receipts is set, so a buildResult() call made from here
    // reaches the override below and finds its model.
    refresh();
}

QWidget *ReceiptsStage::buildResult(QWidget *parent)
{
    return new ReceiptsReview(m_receipts, parent);
}
