/*
 * Assembles the merge screen: spec() configures the JobToolStage base, and MergeEditor puts a
 * header over a card with the clip list and a row for adding more. The editor keeps no clips of
 * its own. Its refresh() reads the AppModel's files and passes them to the hint and the list, so
 * the model stays the one source of the order.
 */
#include "UI/Video/MergeStage.h"

#include "UI/Components/AddMoreRow.h"
#include "UI/Components/InsetCard.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/MergeClipList.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/MergeModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolIds.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
        // m_hint and m_list are null until this builder has run, and refresh() uses both
        // unchecked, so it must not be called earlier.
        layout->addWidget(new StageEditor([this](QWidget *frame) {
            auto *content = new QWidget(frame);
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(14);
            auto *header = new QHBoxLayout;
            header->addWidget(pv::formText(QStringLiteral("Plays top to bottom"), pv::TypeToken::label,
                                           QStringLiteral("mergeStage.title"), content));
            header->addStretch(1);
            // Created empty, since the wording depends on the file count; refresh() fills it in.
            m_hint = pv::formText({}, pv::TypeToken::caption, QStringLiteral("mergeStage.hint"), content);
            header->addWidget(m_hint);
            column->addLayout(header);

            auto *card = new InsetCard(content);
            card->setObjectName(QStringLiteral("mergeStage.card"));
            auto *cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(0, 0, 0, 0);
            cardColumn->setSpacing(0);
            m_list = new MergeClipList(m_app, m_thumbnails, card);
            cardColumn->addWidget(m_list);
            cardColumn->addWidget(new Hairline(card));
            // Inside the card and under the list, so it follows the last clip. It only opens the
            // panel; new files reach the list through refresh().
            auto *addMore = new AddMoreRow([this] { m_app.presentOpenPanel(); }, card);
            addMore->setObjectName(QStringLiteral("mergeStage.addMore"));
            cardColumn->addWidget(addMore);
            column->addWidget(card);
            // Takes the spare height, so a short list keeps its card at the top instead of being
            // stretched.
            column->addStretch(1);
            return content;
        }, 780, this));
        // Comes last because the callback needs the widgets made above.
        VideoParts::follow(this, app, merge, [this] { refresh(); });
    }

private:
    void refresh()
    {
        const QList<FileItem> &files = m_app.files();
        pv::setFormText(m_hint, MergeStage::hint(int(files.size())));
        m_list->setFiles(files);
    }

    AppModel &m_app;
    ThumbnailCache &m_thumbnails;
    pv::Label *m_hint = nullptr;
    MergeClipList *m_list = nullptr;
};

JobStage::Spec spec(AppModel &app, MergeModel &merge, ThumbnailCache &thumbnails)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop videos to join into one");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    // A title for the count at this moment; workingTitleOf counts the files again whenever it is
    // called.
    spec.workingTitle = MergeStage::workingTitle(int(app.files().size()));
    spec.workingTitleOf = [&app] { return MergeStage::workingTitle(int(app.files().size())); };
    spec.batches = false;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoSubtitles, ToolIds::videoTrim};
    // The captures refer to the objects themselves, not to spec()'s parameters, so they hold after
    // it returns, for as long as the app, the merge model and the cache live.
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
    // Joining takes two clips: 0 or 1 asks for another, while 2 or more explains reordering.
    return fileCount <= 1 ? QStringLiteral("Add at least one more video") : QStringLiteral("Drag a clip to change the order");
}

// spec() is a free function, so it can run here, before the base or any member of the stage
// exists.
MergeStage::MergeStage(const ToolStageInputs &inputs, AppModel &app, MergeModel &merge, QWidget *parent)
    : JobToolStage(inputs, merge, spec(app, merge, inputs.services.thumbnails), parent)
{
    setObjectName(QStringLiteral("mergeStage"));
}
