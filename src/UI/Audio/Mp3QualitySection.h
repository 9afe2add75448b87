#pragma once

#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QString>

#include <functional>

class QComboBox;

namespace pv {
class Form;
class FormSection;
class Label;
} // namespace pv

/// The "MP3 quality" section of an audio options panel: the five presets in a combo box named "Quality" with
/// the chosen one's caption under it. Shown only while MP3 is chosen; hidden, it keeps its value. A choice
/// calls `chosen`. GUI thread; lives in `form`.
class Mp3QualitySection {
public:
    Mp3QualitySection(pv::Form *form, const QString &objectName, std::function<void(Mp3Preset)> chosen);

    /// Shows `preset`, and the section while `shown`.
    void show(Mp3Preset preset, bool shown);

    pv::FormSection *section() const { return m_section; }
    QComboBox *quality() const { return m_quality; }

private:
    pv::FormSection *m_section;
    QComboBox *m_quality;
    pv::Label *m_caption;
};
