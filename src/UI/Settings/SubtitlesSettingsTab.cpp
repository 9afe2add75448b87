/*
 * Lays out a fixed note about the engine and a picker for the offline model, with a detail line
 * under it. The stored setting is the source of truth: a pick is written to it, and refresh() then
 * reads it back into both the picker and the detail. Changes made elsewhere arrive through
 * Settings::changed and take the same path.
 */
#include "UI/Settings/SubtitlesSettingsTab.h"

#include "UI/Settings/SettingsForm.h"

#include "App/Settings.h"
#include "DesignSystem/Kit/Label.h"
#include "Tools/Speech/WhisperModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using pv::TypeToken;

SubtitlesSettingsTab::SubtitlesSettingsTab(Settings &settings, QWidget *parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("subtitlesSettings"));
    auto *form = new SettingsForm(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    pv::GroupedCard *engine = form->addSection(QStringLiteral("Engine"));
    QVBoxLayout *engineRow = form->addRow(engine);
    engineRow->addWidget(settingsNote(
        QStringLiteral("Subtitles are made entirely on your computer, by the system's speech engine when its model "
                       "is installed, otherwise by a bundled offline engine with a model it downloads once."),
        QStringLiteral("subtitlesSettings.engine"), engineRow->parentWidget()));

    pv::GroupedCard *offline = form->addSection(QStringLiteral("Offline model"));
    QVBoxLayout *pickerRow = form->addRow(offline);
    QWidget *row = pickerRow->parentWidget();
    auto *line = new QHBoxLayout;
    pickerRow->addLayout(line);
    line->addWidget(settingsText(QStringLiteral("Model"), TypeToken::body, QStringLiteral("subtitlesSettings.modelTitle"),
                                 row));
    line->addStretch();
    m_model = new QComboBox(row);
    m_model->setObjectName(QStringLiteral("subtitlesSettings.model"));
    m_model->setAccessibleName(QStringLiteral("Model"));
    // The item shows the display name but carries the stored string as its data, which is what
    // gets written and what refresh() searches for.
    for (const WhisperModel model : allWhisperModels())
        m_model->addItem(displayName(model), toString(model));
    line->addWidget(m_model);
    // Starts empty; the refresh() at the end of the constructor fills it.
    m_detail = settingsNote(QString(), QStringLiteral("subtitlesSettings.detail"), row);
    pickerRow->addWidget(m_detail);

    // Only the user's choice writes the setting; showing a value never does.
    connect(m_model, &QComboBox::activated, this, [this](int index) {
        m_settings.setValue(modelKey(), m_model->itemData(index).toString());
        refresh();
    });
    // Other keys are ignored, as nothing else shown here depends on a setting.
    connect(&m_settings, &Settings::changed, this, [this](const QString &key) {
        if (key == modelKey())
            refresh();
    });
    refresh();
}

void SubtitlesSettingsTab::refresh()
{
    // With nothing stored yet, the base model is shown as chosen, without being written.
    const QString stored = m_settings.value(modelKey(), toString(WhisperModel::base)).toString();
    const int index = m_model->findData(stored);
    // An unknown stored value gives -1, which clears the selection. Setting the index from code
    // doesn't emit activated, so this can't write back to the settings.
    m_model->setCurrentIndex(index);
    QString shown;
    for (const WhisperModel model : allWhisperModels()) {
        if (toString(model) == stored)
            shown = detail(model);
    }
    setSettingsText(m_detail, shown);
}
