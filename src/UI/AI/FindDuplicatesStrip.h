#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

class AppModel;
class FindDuplicatesModel;
class QMessageBox;
class StripContext;

namespace pv {
class SwapHost;
} // namespace pv

/// The find-duplicates strip: while the analysis or the move to the Trash runs, a busy strip ("Looking for
/// duplicates…" with Cancel, Ctrl+.; "Moving to the Trash…" without a button); otherwise the job strip over
/// the model's copy runner with the "Match" tiles, the "Then" choice, the figure and the main button. "Trash"
/// asks first ("Move 2 duplicates to the Trash?") and moves only after "Move to Trash"; "Copy keepers"
/// starts at once. GUI thread; the models and the context outlive the strip.
class FindDuplicatesStrip final : public QWidget {
    Q_OBJECT

public:
    FindDuplicatesStrip(StripContext &context, AppModel &app, FindDuplicatesModel &dupes, QWidget *parent = nullptr);

    /// The open confirmation, or null.
    QMessageBox *confirmation() const;

private:
    void refresh();
    void run();
    QWidget *buildBusy(QWidget *parent);
    QWidget *buildJob(QWidget *parent);
    /// The result figure's value and caption.
    std::pair<QString, QString> figure() const;

    StripContext &m_context;
    AppModel &m_app;
    FindDuplicatesModel &m_dupes;
    pv::SwapHost *m_host;
    QPointer<QMessageBox> m_confirm;
};
