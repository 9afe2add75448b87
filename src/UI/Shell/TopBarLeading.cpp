/*
 * Shows what is loaded at the leading end of the top bar: a result status, one file's pill, a
 * batch pill or nothing. refresh runs on every connected signal, reads the status and the files,
 * lets leadingCase choose, and gives the swap host a key for the choice. The status and file keys
 * contain the shown text, so a change there builds a new pill. The batch key is constant, so that
 * pill stays and is updated in place.
 */
#include "UI/Shell/TopBarLeading.h"

#include "UI/Shell/BatchPill.h"
#include "UI/Shell/CapsuleButton.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Stage/FilePill.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>

namespace {

// Turns an empty detail into an absent one, so the key, the label and the accessible name agree
// and no lone "· " is shown.
std::optional<QString> shownDetail(const ResultStatus &status)
{
    if (status.detail && !status.detail->isEmpty())
        return status.detail;
    return std::nullopt;
}

} // namespace

// A status hides the files however many there are. Without one, the count decides: one file gives
// `file`, two or more give `batch`, none gives `nothing`.
TopBarLeading::Case TopBarLeading::leadingCase(const std::optional<ResultStatus> &status, const QList<FileItem> &files)
{
    if (status)
        return Case::status;
    if (files.size() == 1)
        return Case::file;
    if (files.size() >= 2)
        return Case::batch;
    return Case::nothing;
}

TopBarLeading::TopBarLeading(ShellContext &context, StageServices services, QWidget *parent)
    : QWidget(parent), m_context(context), m_services(services)
{
    setObjectName(QStringLiteral("topBarLeading"));
    // As wide as its pill at most (a pill's stretching name must not pull the bar's spacer in), narrower
    // when the bar is short of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new pv::SwapHost(this);
    layout->addWidget(m_host);
    connect(&m_context, &ShellContext::filesChanged, this, &TopBarLeading::refresh);
    connect(&m_context, &ShellContext::fileFactsChanged, this, &TopBarLeading::refresh); // the pill shows them
    connect(&m_context, &ShellContext::runStateChanged, this, &TopBarLeading::refresh);
    // Puts the first view in place, since the signals report only later changes.
    refresh();
}

void TopBarLeading::refresh()
{
    const std::optional<ResultStatus> status = m_context.resultStatus();
    const QList<FileItem> files = m_context.files();
    m_case = leadingCase(status, files);
    switch (m_case) {
    case Case::status:
        // The key joins the two texts the pill shows: the same title and detail keep the pill, and
        // a changed detail replaces it. `status` holds a value here, because leadingCase returns
        // `status` only then.
        m_host->show(QStringLiteral("status\n%1\n%2").arg(status->title, shownDetail(*status).value_or(QString())),
                     [this, status](QWidget *parent) { return statusPill(*status, parent); });
        break;
    case Case::file: {
        const FileItem &file = files.first();
        // The pill shows the file's name, thumbnail and facts: a new file or newly probed facts rebuild it.
        const QString key = QStringLiteral("file\n%1\n%2\n%3")
                                .arg(file.id.toString(), file.url.toString(), FilePill::detail(file));
        // Although `file` refers into the local list, the capture copies the item, so the builder
        // does not depend on that list.
        m_host->show(key, [this, file](QWidget *parent) { return new FilePill(m_services, file, parent); });
        break;
    }
    case Case::batch:
        // The builder borrows the local list by reference, so it must run before refresh returns;
        // the next line already relies on the pill being there.
        m_host->show(QStringLiteral("batch"), [&files](QWidget *parent) { return new BatchPill(files, parent); });
        // When the batch grows from two to three files the key does not change and no builder
        // runs, so the existing pill has to be given the new list. For a pill just built this
        // repeats the same list.
        if (auto *pill = qobject_cast<BatchPill *>(m_host->current()))
            pill->setFiles(files);
        break;
    case Case::nothing:
        m_host->show(QStringLiteral("nothing"), [](QWidget *parent) {
            auto *empty = new QWidget(parent);
            // The host still needs a widget to show; a fixed size of zero keeps this one from
            // taking room in the bar.
            empty->setFixedSize(0, 0);
            return empty;
        });
        break;
    }
}

QWidget *TopBarLeading::statusPill(const ResultStatus &status, QWidget *parent) const
{
    auto *pill = new CapsulePill(parent);
    pill->setObjectName(QStringLiteral("topBarLeading.status"));
    QHBoxLayout *row = Capsule::addRow(pill);
    row->addWidget(new pv::SymbolView(QStringLiteral("checkmark.circle"), 14, Palette::ember, pill), 0,
                   Qt::AlignVCenter);
    auto *title = new pv::Label(status.title, pv::TypeToken::smallStrong, pill);
    title->setObjectName(QStringLiteral("topBarLeading.status.title"));
    title->setColor(Palette::fg);
    row->addWidget(title, 0, Qt::AlignVCenter);
    const std::optional<QString> detail = shownDetail(status);
    if (detail) {
        auto *more = new pv::Label(QStringLiteral("· ") + *detail, pv::TypeToken::small, pill);
        more->setObjectName(QStringLiteral("topBarLeading.status.detail"));
        more->setColor(Palette::fg2);
        more->setMonoDigits(true);
        row->addWidget(more, 0, Qt::AlignVCenter);
    }
    // Replaces the visible "· " with a comma, so the name is one phrase: "Done" with the detail "3
    // files" gives "Done, 3 files".
    pill->setAccessibleName(detail ? status.title + QStringLiteral(", ") + *detail : status.title);
    return pill;
}
