/*
 * Edits the name style and the date prefix straight in the smart-rename model. A user's change
 * copies the model's options, alters one field and writes the whole set back; optionsChanged then
 * runs refresh(), which sets both controls from the model. The panel holds no options of its own,
 * so a change announced by the model from elsewhere shows up the same way.
 */
#include "UI/AI/SmartRenamePanel.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/Video/VideoParts.h"

#include "App/AI/SmartRenameModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Kit/PaintedText.h"

#include <QVBoxLayout>

SmartRenameInspector::SmartRenameInspector(AppModel &, SmartRenameModel &smartRename, QWidget *parent)
    : QWidget(parent), m_smartRename(smartRename)
{
    setObjectName(QStringLiteral("smartRenameInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("smartRenameInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *styleRow = form->addSection(QStringLiteral("Name style"))->addRow();
    const QList<SmartNameStyle> styles(SmartNameStyles::all.begin(), SmartNameStyles::all.end());
    m_style = new OptionRadioList(pv::choices(styles, SmartNameStyles::toString, SmartNameStyles::title,
                                              SmartNameStyles::subtitle),
                                  styleRow->parentWidget());
    m_style->setObjectName(QStringLiteral("smartRenameInspector.style"));
    styleRow->addWidget(m_style);

    QVBoxLayout *dateRow = form->addSection()->addRow();
    m_date = pv::formToggle(dateRow, QStringLiteral("Add the file's date"), QStringLiteral("smartRenameInspector.date"));
    pv::setPlainToolTip(m_date, QStringLiteral("Prefixes each name with the file's date, e.g. 2026-10-19."));

    connect(m_style, &OptionRadioList::selectionChanged, this, [this](const QString &id) {
        SmartRenameOptions options = m_smartRename.options();
        // The radio list works with the string ids made by toString above; an id that fromString
        // can't read falls back to titleCase.
        options.style = SmartNameStyles::fromString(id).value_or(SmartNameStyle::titleCase);
        m_smartRename.setOptions(options);
    });
    // Listens to clicked and not toggled: Qt doesn't emit clicked for setChecked(), so refresh()
    // can set the switch without writing the options back.
    connect(m_date, &QAbstractButton::clicked, this, [this](bool on) {
        SmartRenameOptions options = m_smartRename.options();
        options.includeDate = on;
        m_smartRename.setOptions(options);
    });
    connect(&smartRename, &BatchToolModel::optionsChanged, this, &SmartRenameInspector::refresh);
    refresh();
}

void SmartRenameInspector::refresh()
{
    const SmartRenameOptions &options = m_smartRename.options();
    m_style->setSelection(SmartNameStyles::toString(options.style));
    m_date->setChecked(options.includeDate);
}
