/*
 * Adds a quality combo box with a caption to a form, reports the user's choice through a callback
 * and shows whatever preset show() is given.
 */
#include "UI/Audio/Mp3QualitySection.h"

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

Mp3QualitySection::Mp3QualitySection(pv::Form *form, const QString &objectName, std::function<void(Mp3Preset)> chosen)
{
    m_section = form->addSection(QStringLiteral("MP3 quality"));
    m_section->setObjectName(objectName + QStringLiteral(".mp3"));
    QVBoxLayout *row = m_section->addRow();
    m_quality = new QComboBox(row->parentWidget());
    m_quality->setObjectName(objectName + QStringLiteral(".quality"));
    m_quality->setAccessibleName(QStringLiteral("Quality"));
    // Each item carries its preset's string as data, which is how both the handler and show()
    // match items, whatever their titles or order.
    for (const Mp3Preset preset : Mp3Presets::all())
        m_quality->addItem(Mp3Presets::title(preset), Mp3Presets::toString(preset));
    row->addWidget(m_quality);
    m_caption = pv::formNote({}, objectName + QStringLiteral(".qualityCaption"), row->parentWidget());
    row->addWidget(m_caption);
    // `activated` comes from the user's choice, not from setCurrentIndex, so show() does not call
    // `chosen` back. The handler captures `this`, so the section must live as long as the combo
    // box can signal.
    QObject::connect(m_quality, &QComboBox::activated, m_quality, [this, chosen = std::move(chosen)](int index) {
        chosen(Mp3Presets::fromString(m_quality->itemData(index).toString()).value_or(Mp3Preset::vbrHigh));
    });
}

void Mp3QualitySection::show(Mp3Preset preset, bool shown)
{
    m_section->setVisible(shown);
    const QSignalBlocker blocker(m_quality);
    m_quality->setCurrentIndex(m_quality->findData(Mp3Presets::toString(preset)));
    pv::setFormText(m_caption, Mp3Presets::caption(preset));
}
