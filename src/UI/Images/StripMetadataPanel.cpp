/*
 * Builds a form with one scope picker and a caption, and keeps both in step with the model. A pick
 * writes the options to the model; refresh() reads them back and sets the picker and the caption,
 * so the panel stores no scope of its own.
 */
#include "UI/Images/StripMetadataPanel.h"

#include "UI/Video/VideoParts.h"

#include "App/ToolModels/StripMetadataModel.h"
#include "DesignSystem/Kit/Choice.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QVBoxLayout>

StripMetadataInspector::StripMetadataInspector(AppModel &app, StripMetadataModel &strip, QWidget *parent)
    : QWidget(parent), m_strip(strip)
{
    setObjectName(QStringLiteral("stripMetadataInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("stripMetadataInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *remove = form->addSection(QStringLiteral("Remove"))->addRow();
    m_scope = new pv::Segmented(pv::choices(MetadataScopes::allCases(), MetadataScopes::toString, MetadataScopes::title,
                                            [](MetadataScope) { return QString(); }),
                                {}, pv::Segmented::formLook(), remove->parentWidget());
    m_scope->setObjectName(QStringLiteral("stripMetadataInspector.scope"));
    m_scope->setAccessibleName(QStringLiteral("What to remove"));
    remove->addWidget(m_scope);
    m_caption = pv::formNote({}, QStringLiteral("stripMetadataInspector.caption"), remove->parentWidget());
    remove->addWidget(m_caption);

    connect(m_scope, &pv::Segmented::selected, this, [this](const QString &id) {
        // Starts from a copy of the current options so that only the scope changes. An id that
        // names no scope falls back to location.
        StripMetadataOptions options = m_strip.options();
        options.scope = MetadataScopes::fromString(id).value_or(MetadataScope::location);
        m_strip.setOptions(options);
    });
    // Comes last because refresh() uses m_scope and m_caption, which have no value until they are
    // created above.
    VideoParts::follow(this, app, strip, [this] { refresh(); });
}

void StripMetadataInspector::refresh()
{
    const MetadataScope scope = m_strip.options().scope;
    m_scope->setSelection(MetadataScopes::toString(scope));
    pv::setFormText(m_caption, MetadataScopes::caption(scope));
}
