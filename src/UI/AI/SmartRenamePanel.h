#pragma once

#include <QWidget>

class AppModel;
class OptionRadioList;
class SmartRenameModel;

namespace pv {
class Switch;
}

/// The smart-rename tool's options panel: the name style as radio rows and "Add the file's date". Every
/// change is written into the model's options at once and reaches the next batch only. GUI thread; the
/// models outlive the panel.
class SmartRenameInspector final : public QWidget {
    Q_OBJECT

public:
    SmartRenameInspector(AppModel &app, SmartRenameModel &smartRename, QWidget *parent = nullptr);

private:
    void refresh();

    SmartRenameModel &m_smartRename;
    OptionRadioList *m_style;
    pv::Switch *m_date;
};
