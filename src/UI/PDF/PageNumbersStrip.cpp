/*
 * Builds the page numbers strip and guards the start of a batch. Position tiles, figure and
 * options panel are closures in a JobStrip::Spec that read the model when they run. The main
 * button leads to run, which asks the model for a flatten warning and gets the answer through a
 * callback: without a warning the batch starts, with one confirm opens a dialog and the batch
 * waits for its Continue button.
 */
#include "UI/PDF/PageNumbersStrip.h"

#include "UI/PDF/PageNumbersPanel.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PageNumbersModel.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

/// The position tiles; the row is built again when the "Custom" tile comes or goes.
QWidget *positionGroup(AppModel &app, PageNumbersModel &pageNumbers, QWidget *parent)
{
    return new StripGroup(QStringLiteral("Where"), [&app, &pageNumbers](QWidget *groupParent) -> QWidget * {
        auto *host = new pv::SwapHost(groupParent);
        host->setObjectName(QStringLiteral("pageNumbersStrip.where"));
        const auto refresh = [host, &pageNumbers] {
            const PageNumberPosition position = pageNumbers.options().position;
            const QList<PresetTile> tiles = PdfTexts::positionTiles(position);
            QStringList ids;
            for (const PresetTile &tile : tiles)
                ids << tile.id;
            // The joined ids serve as the key of the row, so a different set of tiles means a
            // different key: ids a, b and c give "a,b,c", and a fourth tile d gives "a,b,c,d". The
            // factory holds its own copy of tiles, as the local list ends with this callback.
            host->show(ids.join(u','), [&pageNumbers, tiles](QWidget *p) -> QWidget * {
                auto *row = new PresetTiles(tiles, PageNumberPositions::toString(pageNumbers.options().position), true, p);
                row->setObjectName(QStringLiteral("pageNumbersStrip.tiles"));
                QObject::connect(row, &PresetTiles::selected, row, [&pageNumbers](const QString &id) {
                    PageNumberOptions options = pageNumbers.options();
                    const PageNumberPosition chosen = PageNumberPositions::fromString(id).value_or(PageNumberPosition::bottomCenter);
                    // The "Custom" tile stands for the position chosen already: choosing it changes nothing.
                    if (chosen == options.position)
                        return;
                    options.position = chosen;
                    pageNumbers.setOptions(options);
                });
                return row;
            });
            // A change of position that leaves the set of tiles the same still has to move the
            // selection, so it is set here apart from the key. The cast gives null if the host has
            // no tile row to show.
            if (auto *row = qobject_cast<PresetTiles *>(host->current()))
                row->setSelection(PageNumberPositions::toString(position));
        };
        VideoParts::follow(host, app, pageNumbers, refresh);
        return host;
    }, parent);
}

JobStrip::Spec spec(AppModel &app, PageNumbersModel &pageNumbers, std::function<void()> run)
{
    JobStrip::Spec spec;
    // The start action comes from the caller, because starting here needs the strip's own check
    // and dialog and not just the model.
    spec.start = std::move(run);
    spec.leading = [&app, &pageNumbers](QWidget *parent) { return positionGroup(app, pageNumbers, parent); };
    spec.result = VideoParts::figure(app, pageNumbers, [&app, &pageNumbers] {
        return PdfTexts::pageNumbersFigure(app.files(), pageNumbers.options().startAt);
    });
    spec.options = [&app, &pageNumbers](QWidget *parent) -> QWidget * {
        return new PageNumbersInspector(app, pageNumbers, parent);
    };
    return spec;
}

} // namespace

// The closure calling run is made before m_app and m_pageNumbers are bound, since the base class
// is built first. It must only be called once construction is over.
PageNumbersStrip::PageNumbersStrip(StripContext &context, AppModel &app, PageNumbersModel &pageNumbers, QWidget *parent)
    : ToolJobStrip(context, app, pageNumbers, spec(app, pageNumbers, [this] { run(); }),
                   [&app, &pageNumbers] {
                       return Main{PdfTexts::pdfTitle(app.files(), QStringLiteral("Add numbers")), true,
                                   PdfTexts::positionDetail(pageNumbers.options().position)};
                   },
                   parent),
      m_app(app), m_pageNumbers(pageNumbers)
{
    setObjectName(QStringLiteral("pageNumbersStrip"));
}

// Asks first and starts later: this returns without waiting for the answer, and the callback
// decides between starting and confirming.
void PageNumbersStrip::run()
{
    // The PDFs are read on the model's pool; the answer comes back here unless the strip went away.
    QPointer<PageNumbersStrip> self(this);
    m_pageNumbers.flattenWarning(m_app.files(), [self](std::optional<PageNumbersModel::FlattenWarning> warning) {
        if (!self)
            return;
        if (warning)
            self->confirm(warning->message());
        else
            self->m_pageNumbers.start(self->m_app.files());
    });
}

// Shows the warning and returns at once, as open does not block; the answer arrives through
// buttonClicked. While a dialog is open, a further call is dropped, so two dialogs cannot both
// start a batch. Closing deletes the box, which resets the QPointer to null and lets the next call
// through.
void PageNumbersStrip::confirm(const QString &message)
{
    if (m_confirmation)
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pellovane"), message, QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("pageNumbersStrip.flatten"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *go = box->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    go->setObjectName(QStringLiteral("pageNumbersStrip.flatten.continue"));
    QPushButton *cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pageNumbersStrip.flatten.cancel"));
    // Cancel is both the default and the escape button, so going on takes a deliberate choice of
    // Continue.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, go](QAbstractButton *clicked) {
        // The list is read again: the batch takes the files listed when the user says go.
        if (clicked == go)
            m_pageNumbers.start(m_app.files());
    });
    m_confirmation = box;
    box->open();
}
