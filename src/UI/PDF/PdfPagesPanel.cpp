/*
 * Builds the options form with a bar below it and fills both from the models in a single
 * `refresh`. The mode list and the slider write only to the model's options, and signals from the
 * model and the runner lead back to `refresh` through an update gate. The bar is chosen last, in a
 * fixed order: an empty widget while no file is listed, Cancel during a run, and Save otherwise.
 */
#include "UI/PDF/PdfPagesPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Components/OptionRadioList.h"
#include "UI/Components/PrimaryActionBar.h"
#include "UI/PDF/PdfPickers.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Engine/JobRunner.h"

#include <QVBoxLayout>

#include <cmath>

PdfPagesInspector::PdfPagesInspector(AppModel &app, PdfPagesModel &pages, QWidget *parent)
    : QWidget(parent), m_app(app), m_pages(pages)
{
    setObjectName(QStringLiteral("pdfPagesInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("pdfPagesInspector.form"), this);
    layout->addWidget(form, 1);

    QVBoxLayout *save = form->addSection(QStringLiteral("Save"))->addRow();
    m_modes = PdfOutputPicker::make(save->parentWidget());
    save->addWidget(m_modes);
    const PdfPagesOptions &options = pages.options();
    // The slider's position is the raw `splitEvery`, while the figure shown with it comes from
    // `splitEveryPages()`. The two are separate inputs, so `refresh` has to set both.
    m_splitEvery = new LabeledSlider({QStringLiteral("Pages per file"), QString::number(options.splitEveryPages()),
                                      options.splitEvery, 1, 50, 1, QStringLiteral("1"), QStringLiteral("50")},
                                     save->parentWidget());
    m_splitEvery->setObjectName(QStringLiteral("pdfPagesInspector.splitEvery"));
    save->addWidget(m_splitEvery);

    m_warningSection = form->addSection();
    QVBoxLayout *warnings = m_warningSection->addRow();
    m_warnings = pv::formNote({}, QStringLiteral("pdfPagesInspector.warnings"), warnings->parentWidget());
    warnings->addWidget(m_warnings);

    m_bar = new pv::SwapHost(this);
    m_bar->setObjectName(QStringLiteral("pdfPagesInspector.bar"));
    layout->addWidget(m_bar);

    connect(m_modes, &OptionRadioList::selectionChanged, this, [this](const QString &id) {
        // Each handler starts from a full copy of the current options and changes one field, so
        // choosing a mode keeps the pages-per-file value and the other way round.
        PdfPagesOptions next = m_pages.options();
        // The id is the text form of a mode, the same one `refresh` uses to address the rows. An
        // id that matches no mode falls back to `mergeOne`.
        next.mode = PdfOutputModes::fromString(id).value_or(PdfOutputMode::mergeOne);
        m_pages.setOptions(next);
    });
    connect(m_splitEvery, &LabeledSlider::edited, this, [this](double value) {
        PdfPagesOptions next = m_pages.options();
        next.splitEvery = value;
        m_pages.setOptions(next);
    });
    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&pages, &PdfPagesModel::docsChanged, gate, &pv::UpdateGate::request);
    connect(&pages, &PdfPagesModel::selectionChanged, gate, &pv::UpdateGate::request);
    connect(&pages, &PdfPagesModel::warningsChanged, gate, &pv::UpdateGate::request);
    // This one is for the progress subtitle of the cancel bar, which has to move as the items do.
    connect(pages.runner(), &JobRunner::itemChanged, gate, &pv::UpdateGate::request);
    VideoParts::follow(this, app, pages, [this] { refresh(); });
}

void PdfPagesInspector::refresh()
{
    const PdfPagesOptions &options = m_pages.options();
    const qsizetype selected = m_pages.selection().size();
    for (const PdfOutputMode mode : PdfOutputModes::allCases()) {
        // Whether a mode is offered depends on the documents, the selection and the page total, so
        // every row is judged again on each refresh. An enabled row is passed no reason.
        const bool enabled = PdfTexts::isModeEnabled(mode, m_pages.docs().size(), selected, m_pages.totalPages());
        m_modes->setRowEnabled(PdfOutputModes::toString(mode), enabled, enabled ? std::nullopt : PdfTexts::disabledReason(mode));
    }
    // The chosen mode is shown as selected even if its row was just withheld; nothing here moves
    // the options to another mode.
    m_modes->setSelection(PdfOutputModes::toString(options.mode));
    m_splitEvery->setVisible(options.mode == PdfOutputMode::splitEveryN);
    // Set even while the slider is hidden, so it is already right when the split mode brings it
    // back.
    m_splitEvery->setValue(options.splitEvery);
    m_splitEvery->setValueText(QString::number(options.splitEveryPages()));
    const QStringList &warnings = m_pages.warnings();
    m_warningSection->setVisible(!warnings.isEmpty());
    pv::setFormText(m_warnings, warnings.join(u'\n'));

    const JobRunner *runner = m_pages.runner();
    if (m_app.files().isEmpty()) {
        m_bar->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
        return;
    }
    if (runner->isRunning()) {
        // A lambda capturing this local reference refers to the model itself, so the action stays
        // valid after `refresh` returns.
        PdfPagesModel &pages = m_pages;
        m_bar->show(QStringLiteral("cancel"), [&pages](QWidget *parent) -> QWidget * {
            return new PrimaryActionBar({QStringLiteral("Cancel"), std::nullopt, PrimaryActionBar::Kind::cancel, true,
                                         [&pages] { pages.cancel(); }},
                                        parent);
        });
        // Set outside the factory, so each refresh during a run updates the subtitle whether or
        // not the bar was built just now.
        if (auto *bar = qobject_cast<PrimaryActionBar *>(m_bar->current()))
            bar->setSubtitle(PdfTexts::progressText(runner->overallProgress()));
        return;
    }
    const QList<PdfComposition> compositions = m_pages.compositions();
    const QString title = PdfTexts::saveTitle(compositions);
    PdfPagesModel &pages = m_pages;
    // The title is part of the key, so a different title is shown under a different key. The
    // subtitle and the enabled state are left out of it and set on the current bar below.
    m_bar->show(QStringLiteral("save:") + title, [&pages, title](QWidget *parent) -> QWidget * {
        return new PrimaryActionBar({title, std::nullopt, PrimaryActionBar::Kind::prominent, true, [&pages] { pages.start(); }},
                                    parent);
    });
    if (auto *bar = qobject_cast<PrimaryActionBar *>(m_bar->current())) {
        bar->setSubtitle(PdfTexts::saveSubtitle(compositions, options.mode));
        // With no composition there is nothing to write: the bar stays in place with its action
        // off.
        bar->setActionEnabled(!compositions.isEmpty());
    }
}
