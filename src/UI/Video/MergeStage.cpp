#include "UI/Video/MergeStage.h"

#include "UI/Components/AddMoreRow.h"
#include "UI/Components/InsetCard.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/MergeClipRow.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/MergeModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/KeyedList.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "DesignSystem/Shape.h"
#include "Model/ToolIds.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

// The editor: the header over the card, following the file list.
class MergeEditor final : public QWidget {
public:
    MergeEditor(AppModel &app, MergeModel &merge, ThumbnailCache &thumbnails, QWidget *parent)
        : QWidget(parent), m_app(app), m_thumbnails(thumbnails)
    {
        setObjectName(QStringLiteral("mergeStage.editor"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StageEditor([this](QWidget *frame) {
            auto *content = new QWidget(frame);
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(14);
            auto *header = new QHBoxLayout;
            header->addWidget(pv::formText(QStringLiteral("Plays top to bottom"), pv::TypeToken::label,
                                           QStringLiteral("mergeStage.title"), content));
            header->addStretch(1);
            m_hint = pv::formText({}, pv::TypeToken::caption, QStringLiteral("mergeStage.hint"), content);
            header->addWidget(m_hint);
            column->addLayout(header);

            auto *card = new InsetCard(content);
            card->setObjectName(QStringLiteral("mergeStage.card"));
            auto *cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(0, 0, 0, 0);
            cardColumn->setSpacing(0);
            auto *rowsBox = new QWidget(card);
            auto *rows = new QVBoxLayout(rowsBox);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            m_rows = std::make_unique<pv::KeyedList<QUuid>>(
                rows,
                [this](const QUuid &id, QWidget *parent) -> QWidget * {
                    const auto [file, position] = find(id);
                    return new MergeClipRow(m_app, m_thumbnails, file, position, parent);
                },
                [this](QWidget *row, const QUuid &id) {
                    const auto [file, position] = find(id);
                    static_cast<MergeClipRow *>(row)->setFile(file, position);
                });
            cardColumn->addWidget(rowsBox);
            cardColumn->addWidget(new Hairline(card));
            auto *addMore = new AddMoreRow([this] { m_app.presentOpenPanel(); }, card);
            addMore->setObjectName(QStringLiteral("mergeStage.addMore"));
            cardColumn->addWidget(addMore);
            column->addWidget(card);
            column->addStretch(1);
            return content;
        }, 780, this));
        VideoParts::follow(this, app, merge, [this] { refresh(); });
    }

private:
    std::pair<FileItem, int> find(const QUuid &id) const
    {
        const QList<FileItem> &files = m_app.files();
        for (int index = 0; index < files.size(); ++index)
            if (files[index].id == id)
                return {files[index], index + 1};
        return {FileItem(), 0};
    }

    void refresh()
    {
        const QList<FileItem> &files = m_app.files();
        pv::setFormText(m_hint, MergeStage::hint(int(files.size())));
        QList<QUuid> ids;
        ids.reserve(files.size());
        for (const FileItem &file : files)
            ids << file.id;
        // A long list arrives a few rows per turn of the event loop, top first, so the window keeps answering
        // while hundreds of rows are made. One gate, so that refreshes asked for by the files' changes
        // meanwhile do not start further chains of turns.
        int made = 0;
        QList<QUuid> shown;
        for (const QUuid &id : ids) {
            if (!m_rows->row(id) && ++made > rowsPerTurn)
                break;
            shown << id;
        }
        m_rows->setIds(shown);
        // A row added to a shown list is otherwise shown by a queued call, and a turn's worth of those all
        // run in the next pass, after the turn: shown here, each row's cost stays in its own turn.
        // A row shown in a shown list lays the whole list out at once, every row again: the list is laid out
        // once instead, when the layout's request comes, which is before the next paint.
        if (isVisible()) {
            QBoxLayout *rows = m_rows->layout();
            rows->setEnabled(false);
            for (const QUuid &id : std::as_const(shown))
                if (QWidget *row = m_rows->row(id); row && !row->isVisible())
                    row->show();
            rows->setEnabled(true);
            rows->invalidate();
        }
        if (shown.size() < ids.size())
            m_moreRows->request();
    }

    static constexpr int rowsPerTurn = 4;

    AppModel &m_app;
    ThumbnailCache &m_thumbnails;
    pv::UpdateGate *m_moreRows = new pv::UpdateGate([this] { refresh(); }, this);
    pv::Label *m_hint = nullptr;
    std::unique_ptr<pv::KeyedList<QUuid>> m_rows;
};

JobStage::Spec spec(AppModel &app, MergeModel &merge, ThumbnailCache &thumbnails)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to join into one");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = MergeStage::workingTitle(int(app.files().size()));
    spec.workingTitleOf = [&app] { return MergeStage::workingTitle(int(app.files().size())); };
    spec.batches = false;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoSubtitles, ToolIds::videoTrim};
    spec.editor = [&app, &merge, &thumbnails](QWidget *parent) { return new MergeEditor(app, merge, thumbnails, parent); };
    return spec;
}

} // namespace

QString MergeStage::workingTitle(int fileCount)
{
    return QStringLiteral("Merging ") + FileKinds::label(FileKind::video, fileCount);
}

QString MergeStage::hint(int fileCount)
{
    return fileCount <= 1 ? QStringLiteral("Add at least one more video") : QStringLiteral("Drag a clip to change the order");
}

MergeStage::MergeStage(const ToolStageInputs &inputs, AppModel &app, MergeModel &merge, QWidget *parent)
    : JobToolStage(inputs, merge, spec(app, merge, inputs.services.thumbnails), parent)
{
    setObjectName(QStringLiteral("mergeStage"));
}
