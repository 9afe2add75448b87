#pragma once

#include "UI/Components/RadioRowList.h"

#include "Tools/Language/TranscribeOptions.h"

#include <QWidget>

class AppModel;
class QComboBox;
class TranscribeModel;

/// The transcript format as radio rows (plain text, SRT, VTT), each its title over its subtitle; a click on
/// another row emits `chosen`. GUI thread.
class FormatRadioPicker final : public RadioRowList {
    Q_OBJECT

public:
    explicit FormatRadioPicker(TranscribeFormat selection, QWidget *parent = nullptr);
    void setFormat(TranscribeFormat format);

Q_SIGNALS:
    void chosen(TranscribeFormat format);
};

/// The transcribe tool's options panel: the spoken language (a menu of the common languages) with its note,
/// and the transcript format. Every choice is written into the model's options at once and reaches the next
/// batch only. GUI thread; the models outlive the panel.
class TranscribeInspector final : public QWidget {
    Q_OBJECT

public:
    TranscribeInspector(AppModel &app, TranscribeModel &transcribe, QWidget *parent = nullptr);

private:
    void refresh();

    TranscribeModel &m_transcribe;
    QComboBox *m_language;
    FormatRadioPicker *m_format;
};
