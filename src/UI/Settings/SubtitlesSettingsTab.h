#pragma once

#include <QWidget>

class QComboBox;
class Settings;

namespace pv {
class Label;
}

/// The Tools tab: the speech engine and the offline speech model. The picker writes "WhisperModel" ("base" or
/// "small") and shows the chosen model's detail; a stored value that names no model leaves it without a
/// selection and the detail empty. The model itself is downloaded and verified by the speech engine the
/// first time it is needed. GUI thread; `settings` must outlive the tab.
class SubtitlesSettingsTab final : public QWidget {
    Q_OBJECT

public:
    static QString modelKey() { return QStringLiteral("WhisperModel"); }

    explicit SubtitlesSettingsTab(Settings &settings, QWidget *parent = nullptr);

private:
    void refresh();

    Settings &m_settings;
    QComboBox *m_model;
    pv::Label *m_detail;
};
