/*
 * Builds the trim options panel and keeps it in step with the trim model. A click on the mode
 * control writes a changed copy of the options to the model and touches no widget itself; the
 * model's signals lead to `refresh`, which sets the controls, notes and visibility from the model
 * and the first listed file.
 */
#include "UI/Video/TrimPanel.h"

#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/TrimModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TrimInspector::TrimInspector(AppModel &app, TrimModel &trim, QWidget *parent)
    : QWidget(parent), m_app(app), m_trim(trim)
{
    setObjectName(QStringLiteral("trimInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("trimInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *mode = form->addSection(QStringLiteral("Keep or remove"))->addRow();
    // Created without a selection; the first `refresh`, at the end of the constructor, supplies
    // it.
    m_mode = new pv::Segmented(pv::choices(TrimModes::all(), TrimModes::toString, TrimModes::title,
                                           [](TrimMode) { return QString(); }),
                               {}, pv::Segmented::formLook(), mode->parentWidget());
    m_mode->setObjectName(QStringLiteral("trimInspector.mode"));
    m_mode->setAccessibleName(QStringLiteral("Mode"));
    mode->addWidget(m_mode);
    m_modeNote = pv::formNote({}, QStringLiteral("trimInspector.modeNote"), mode->parentWidget());
    mode->addWidget(m_modeNote);

    m_export = form->addSection(QStringLiteral("Export"));
    m_export->setObjectName(QStringLiteral("trimInspector.export"));
    QVBoxLayout *exportRow = m_export->addRow();
    auto *line = new QWidget(exportRow->parentWidget());
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(8);
    m_exportSymbol = new pv::SymbolView(QStringLiteral("clock"), 16, Palette::secondaryLabel, line);
    m_exportSymbol->setObjectName(QStringLiteral("trimInspector.exportSymbol"));
    lineLayout->addWidget(m_exportSymbol, 0, Qt::AlignTop);
    m_exportSentence = pv::formNote({}, QStringLiteral("trimInspector.exportSentence"), line);
    lineLayout->addWidget(m_exportSentence, 1);
    exportRow->addWidget(line);

    connect(m_mode, &pv::Segmented::selected, this, [this](const QString &id) {
        TrimOptions options = m_trim.options();
        // Only the mode changes in the copied options, so the other trim settings survive the
        // click. An unknown id counts as `keep`.
        options.mode = TrimModes::fromString(id).value_or(TrimMode::keep);
        m_trim.setOptions(options);
    });
    // `follow` does not listen for the prediction, so it needs its own connection; without it the
    // export symbol and sentence could go on showing an outdated mode.
    connect(&trim, &TrimModel::predictedModeChanged, this, &TrimInspector::refresh);
    // Comes last because `follow` runs `refresh` at once, and that uses every widget made above.
    VideoParts::follow(this, app, trim, [this] { refresh(); });
}

void TrimInspector::refresh()
{
    const TrimOptions &options = m_trim.options();
    m_mode->setSelection(TrimModes::toString(options.mode));
    pv::setFormText(m_modeNote, EditorTexts::trimModeNote(options.mode));
    const QList<FileItem> &files = m_app.files();
    // 0 stands both for an empty list and for a first file whose length is not known yet.
    const double duration = files.isEmpty() ? 0 : files.first().durationSeconds.value_or(0);
    // Hides the heading together with its row. The symbol and sentence below are updated even
    // while hidden, so they are current when the section appears.
    m_export->setVisible(EditorTexts::somethingTrimmed(duration, options.outputDuration(duration)));
    m_exportSymbol->setName(EditorTexts::trimModeSymbol(m_trim.predictedMode()));
    pv::setFormText(m_exportSentence, EditorTexts::trimModeSentence(m_trim.predictedMode()));
}
