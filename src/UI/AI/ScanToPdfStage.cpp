/*
 * Puts the photos of one scan job on screen and lets the user remove them or add more. `spec`
 * hands the job stage a factory for ScanEditor, which picks its face by the number of files: an
 * empty widget, a preview of the one photo, or a PageOrderList from two. The working list in
 * StageContext ties them together: the buttons change it there, and its filesChanged signal makes
 * ScanEditor and PageOrderList each read it again.
 */
#include "UI/AI/ScanToPdfStage.h"

#include "UI/AI/AITexts.h"
#include "UI/Components/AddMoreRow.h"
#include "UI/Components/FileRow.h"
#include "UI/Components/InsetCard.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/StageEditor.h"

#include "App/AI/ScanToPdfModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/KeyedList.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"
#include "Util/ThumbnailCache.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

/// One page: a hairline above every row but the first, then the file's row with its remove button.
class PageRow final : public QWidget {
public:
    PageRow(ThumbnailCache &thumbnails, FileRow::Spec spec, QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_line = new Hairline(this);
        column->addWidget(m_line);
        m_row = new FileRow(thumbnails, std::move(spec), this);
        column->addWidget(m_row);
    }
    // Brings an existing row up to date. `first` has to be worked out anew for each call: when the
    // top file is removed, the next row becomes the first and must lose its hairline.
    void set(FileRow::Spec spec, bool first)
    {
        m_line->setVisible(!first);
        m_row->setSpec(std::move(spec));
    }

private:
    Hairline *m_line;
    FileRow *m_row;
};

/// The editor of the scan: the photo's preview for one file, the page list from two.
class ScanEditor final : public QWidget {
public:
    ScanEditor(StageContext &context, StageServices services, QWidget *parent)
        : QWidget(parent), m_context(context), m_services(services), m_host(new pv::SwapHost(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_host);
        connect(&context, &StageContext::filesChanged, this, &ScanEditor::refresh);
        // The signal reports later changes, so the files already listed need this first call.
        refresh();
    }

private:
    // Maps the file count to a key for the host: 0 gives "none", 1 gives "preview:<id>", 2 or more
    // give "pages". Going from two photos to three keeps the key "pages", and the page list takes
    // in the new photo through its own refresh().
    void refresh()
    {
        const QList<FileItem> files = m_context.files();
        if (files.size() >= 2) {
            m_host->show(QStringLiteral("pages"), [this](QWidget *parent) -> QWidget * {
                return new StageEditor([this](QWidget *frame) { return new PageOrderList(m_context, m_services, frame); },
                                       780, parent);
            });
            return;
        }
        if (files.isEmpty()) {
            m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
            return;
        }
        const FileItem file = files.first();
        // The id is part of the key so that swapping the one photo for another asks for a new
        // preview; under a fixed key the two would look alike to the host. The file is captured by
        // value because `files` is local to this call.
        m_host->show(QStringLiteral("preview:") + file.id.toString(), [this, file](QWidget *parent) -> QWidget * {
            auto *box = new QWidget(parent);
            auto *layout = new QVBoxLayout(box);
            layout->setContentsMargins(32, 6, 32, 6);
            FilePreview::Spec spec;
            spec.file = file;
            spec.onRemove = [this, id = file.id] { m_context.removeFiles({id}); };
            layout->addWidget(new FilePreview(m_services, spec, box));
            return box;
        });
    }

    StageContext &m_context;
    StageServices m_services;
    pv::SwapHost *m_host;
};

JobStage::Spec spec(const ToolStageInputs &inputs)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos of documents to scan");
    spec.formats = QStringLiteral("JPEG · PNG · HEIC");
    // The lambdas below capture `context` by reference, which binds them to the StageContext
    // itself and not to this local name. They can run after `inputs` is gone, but not after the
    // context is.
    StageContext &context = inputs.context;
    // Counts the files when it is called, so the title follows the list: one file gives "the
    // page", two give "the pages".
    spec.workingTitleOf = [&context] {
        return context.files().size() < 2 ? QStringLiteral("Straightening the page")
                                          : QStringLiteral("Straightening the pages");
    };
    // The whole list is one job: never a queue.
    spec.batches = false;
    spec.keepGoing = {ToolIds::pdfOcr, ToolIds::pdfCompress};
    const StageServices services = inputs.services;
    spec.editor = [&context, services](QWidget *parent) -> QWidget * {
        return new ScanEditor(context, services, parent);
    };
    return spec;
}

} // namespace

PageOrderList::PageOrderList(StageContext &context, StageServices services, QWidget *parent)
    : QWidget(parent), m_context(context), m_services(services)
{
    setObjectName(QStringLiteral("pageOrderList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->addWidget(pv::formText(QStringLiteral("One page each, top to bottom"), pv::TypeToken::label,
                                   QStringLiteral("pageOrderList.title"), this));
    header->addStretch(1);
    m_caption = pv::formText({}, pv::TypeToken::caption, QStringLiteral("pageOrderList.caption"), this);
    header->addWidget(m_caption);
    column->addLayout(header);

    auto *card = new InsetCard(this);
    card->setObjectName(QStringLiteral("pageOrderList.card"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    // The page rows get a box and layout of their own, so the hairline and the add row below stay
    // outside the layout that KeyedList works on.
    auto *rowsBox = new QWidget(card);
    auto *rows = new QVBoxLayout(rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Looks the file up by id each time, so a row gets the file as it is listed now. For an id
    // that has left the list, `spec.file` stays default-constructed.
    const auto specOf = [this](const QUuid &id) {
        FileRow::Spec spec;
        for (const FileItem &file : m_context.files())
            if (file.id == id)
                spec.file = file;
        spec.onRemove = [this, id] { m_context.removeFiles({id}); };
        return spec;
    };
    const auto isFirst = [this](const QUuid &id) {
        const QList<FileItem> files = m_context.files();
        return !files.isEmpty() && files.first().id == id;
    };
    // The first callback builds the row for an id, the second updates one that exists. The cast in
    // the second holds because the first returns nothing but PageRow.
    m_rows = std::make_unique<pv::KeyedList<QUuid>>(
        rows,
        [this, specOf, isFirst](const QUuid &id, QWidget *parent) -> QWidget * {
            auto *row = new PageRow(m_services.thumbnails, specOf(id), parent);
            // The PageRow constructor isn't told the position, so without this call a new first
            // row would show its hairline.
            row->set(specOf(id), isFirst(id));
            return row;
        },
        [specOf, isFirst](QWidget *row, const QUuid &id) { static_cast<PageRow *>(row)->set(specOf(id), isFirst(id)); });
    cardColumn->addWidget(rowsBox);
    cardColumn->addWidget(new Hairline(card));
    auto *addMore = new AddMoreRow([this] { m_context.presentOpenPanel(); }, card);
    addMore->setObjectName(QStringLiteral("pageOrderList.addMore"));
    cardColumn->addWidget(addMore);
    column->addWidget(card);
    column->addStretch(1);
    connect(&context, &StageContext::filesChanged, this, &PageOrderList::refresh);
    refresh();
}

// Defined here because the header only forward-declares KeyedList, and unique_ptr needs the
// complete type to delete it.
PageOrderList::~PageOrderList() = default;

// Passes the ids in list order, which is the page order. If A, B and C are listed and A goes, the
// ids become B, C and isFirst(B) turns true, so updating B's row hides its hairline.
void PageOrderList::refresh()
{
    const QList<FileItem> files = m_context.files();
    pv::setFormText(m_caption, AITexts::scanCaption(files));
    QList<QUuid> ids;
    for (const FileItem &file : files)
        ids << file.id;
    m_rows->setIds(ids);
}

ScanToPdfStage::ScanToPdfStage(const ToolStageInputs &inputs, ScanToPdfModel &scanToPdf, QWidget *parent)
    : JobToolStage(inputs, scanToPdf, spec(inputs), parent)
{
    setObjectName(QStringLiteral("scanToPdfStage"));
}
