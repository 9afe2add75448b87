/*
 * Composes the window shell's views into one page from hand-filled fake contexts, with no main
 * window behind them. One context feeds the home view, the sidebar and the search panel, so they
 * agree on files, selection and query; a second one serves a single tool row that needs another
 * selection. The contexts and models belong to a ShellSources child of the page. Views that
 * overlap sit in fixed-size hosts and are placed by hand, and the grid arranges the hosts and the
 * remaining views.
 */
#include "UI/Gallery/ShellPage.h"
#include "UI/Gallery/TopBarSamples.h"

#include "UI/Shell/FakeShellContext.h"
#include "UI/Stage/StageFakes.h"

#include "UI/Shell/AmbientBackground.h"
#include "UI/Shell/ComingSoonView.h"
#include "UI/Shell/FloatingSidebar.h"
#include "UI/Shell/HomeView.h"
#include "UI/Shell/SearchPanel.h"
#include "UI/Shell/ToolRow.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Video/CompressStage.h"

#include "App/Previews/AmbientWash.h"
#include "App/ToolModels/CompressModel.h"
#include "Model/ToolCatalog.h"

#include <QGridLayout>
#include <QUuid>

#include <memory>

namespace {

/// The page's context and wash store, alive as long as the page.
class ShellSources final : public QObject {
public:
    explicit ShellSources(QObject *parent) : QObject(parent) {}
    FakeShellContext context;
    /// A tool whose model is missing, selected: its row with the badge on the selection.
    FakeShellContext unmetSelected;
    AmbientWash washes;
    FakeStageContext stage;
    TestServices services;
    CompressModel compress{OutputPolicy(QStringLiteral("/gallery")), nullptr};
};

// The id is new on each call, so two files stay distinct even under the same name. The size is a
// fixed figure, not read from disk.
FileItem pdf(const QString &name)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/gallery/") + name), FileKind::pdf, 2'000'000);
}

} // namespace

QWidget *shellPage()
{
    auto *page = new QWidget;
    auto *sources = new ShellSources(page);
    // The context is filled before a view is built from it, so the constructors already find the
    // files, the selection and the query.
    FakeShellContext &context = sources->context;
    context.recentList = {
        {QUrl::fromLocalFile(QStringLiteral("/gallery/report.pdf")),
         QUrl::fromLocalFile(QStringLiteral("/gallery/report-small.pdf")), QStringLiteral("report.pdf"),
         QStringLiteral("Compressed · 1.2 MB")},
        {QUrl::fromLocalFile(QStringLiteral("/gallery/<img src=x>.mp4")),
         QUrl::fromLocalFile(QStringLiteral("/gallery/holiday-small.mp4")), QStringLiteral("<img src=x>.mp4"),
         QStringLiteral("Compressed · 14 MB")},
    };
    context.fileList = {pdf(QStringLiteral("a.pdf")), pdf(QStringLiteral("b.pdf"))};
    context.selectedId = QStringLiteral("pdf.compress");
    context.query = QStringLiteral("merge");
    context.unsupported = {QStringLiteral("ai.summarize")};

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(24);

    // The host gets its size first, because its rect() is read at once for the two children and no
    // layout corrects them later. The backdrop is created before the home view and therefore lies
    // beneath it.
    auto *homeHost = new QWidget(page);
    homeHost->setFixedSize(980, 620);
    auto *backdrop = new AmbientBackground(sources->washes, context.thumbnails(), homeHost);
    backdrop->setGeometry(homeHost->rect());
    auto *home = new HomeView(context, homeHost);
    home->setGeometry(homeHost->rect());
    grid->addWidget(homeHost, 0, 0, 1, 2);

    auto *sidebarHost = new QWidget(page);
    sidebarHost->setFixedSize(300, 900);
    auto *pdfBackdrop = new AmbientBackground(sources->washes, context.thumbnails(), sidebarHost);
    pdfBackdrop->setFile(context.fileList.first());
    pdfBackdrop->setGeometry(sidebarHost->rect());
    auto *sidebar = new FloatingSidebar(context, sidebarHost);
    // A height of 880 in a host of 900, starting at 10, leaves 10 pixels free above and below.
    sidebar->setGeometry(10, 10, FloatingSidebar::panelWidth, 880);
    grid->addWidget(sidebarHost, 0, 2, 2, 1);

    auto *search = new SearchPanel(context, page);
    grid->addWidget(search, 1, 0, Qt::AlignTop);

    // The catalog's answer is dereferenced unchecked, here and for the other tools on the page, so
    // these ids must stay in the catalog.
    auto *soon = new ComingSoonView(*ToolCatalog::tool(QStringLiteral("ai.summarize")), false, page);
    soon->setFixedSize(340, 260);
    grid->addWidget(soon, 1, 1, Qt::AlignTop);

    // The runner handed over comes from the same model the stage is given below, so both refer to
    // the same jobs.
    const ToolStageInputs inputs{*ToolCatalog::tool(QStringLiteral("video.compress")), sources->stage,
                                 sources->compress.runner(), sources->services.services()};
    auto *compress = new CompressStage(inputs, sources->compress, page);
    compress->setFixedSize(640, 420);
    grid->addWidget(compress, 2, 0);
    auto *editor = new ComingSoonView(*ToolCatalog::tool(QStringLiteral("video.trim")), true, page);
    editor->setFixedSize(340, 260);
    grid->addWidget(editor, 2, 1, Qt::AlignTop);
    grid->addWidget(topBarSamples(page), 3, 0, 1, 3, Qt::AlignLeft);

    // A context holds one selected id, and the shared one already selects pdf.compress. This one
    // names the same tool as unsupported and as selected, so both states meet in one row.
    sources->unmetSelected.unsupported = {QStringLiteral("ai.summarize")};
    sources->unmetSelected.selectedId = QStringLiteral("ai.summarize");
    auto *unmetRow = new ToolRow(*ToolCatalog::tool(QStringLiteral("ai.summarize")), ToolRow::Inset::flush,
                                 sources->unmetSelected, std::nullopt, page);
    // Derived from the sidebar's width, so the lone row changes along with the panel.
    unmetRow->setFixedSize(FloatingSidebar::panelWidth - 24, 27);
    grid->addWidget(unmetRow, 4, 0, Qt::AlignLeft);
    return page;
}
