/*
 * Picks a face from the runner's finished and running flags and its item count, and shows it in a
 * swap host. The runner signals connected in the constructor all lead to refresh, which works out
 * the face, turns it into a key and hands the host a builder. A face takes its texts and callbacks
 * from m_spec when it is built, so later changes wait for the next build. setMain is the
 * exception: it also edits the buttons of an idle face already on screen.
 */
#include "UI/Strips/JobStrip.h"

#include "UI/Strips/BatchDoneStrip.h"
#include "UI/Strips/BatchRunningStrip.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/StripRow.h"

#include "DesignSystem/Kit/SwapHost.h"
#include "Engine/JobRunner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One variant of the working row: the percentage of the one file in work and Cancel. It follows the runner.
class WorkingRow final : public QWidget {
public:
    WorkingRow(JobRunner *runner, const std::optional<QString> &detail, const std::function<void()> &cancel,
               QWidget *parent)
        : QWidget(parent), m_runner(runner), m_detail(detail)
    {
        setObjectName(QStringLiteral("jobStrip.workingRow"));
        QHBoxLayout *row = makeStripRow(this);
        m_progress = new StripProgress({}, this);
        row->addWidget(m_progress, 1);
        auto *stop = new MainButton(MainButton::cancel(cancel), this);
        stop->setObjectName(QStringLiteral("jobStrip.cancel"));
        row->addWidget(stop);
        connect(runner, &JobRunner::itemChanged, this, &WorkingRow::refresh);
        connect(runner, &JobRunner::itemsChanged, this, &WorkingRow::refresh);
        // The signals report only later changes, so the first values are read here; the row would
        // otherwise stay blank until the runner's next signal.
        refresh();
    }

private:
    void refresh()
    {
        // The QPointer turns null when the runner is deleted; the row then keeps its last figures.
        if (!m_runner)
            return;
        const double fraction = m_runner->overallProgress();
        m_progress->setValues({StripTexts::percent(fraction), JobStrip::tr("done"), m_detail, fraction});
    }

    QPointer<JobRunner> m_runner;
    // Copied when the row is built, so a later setWorkingDetail does not reach a row already
    // shown.
    std::optional<QString> m_detail;
    StripProgress *m_progress;
};

QString faceKey(StripTexts::Face face)
{
    switch (face) {
    case StripTexts::Face::idle: return QStringLiteral("idle");
    case StripTexts::Face::working: return QStringLiteral("working");
    case StripTexts::Face::batchRunning: return QStringLiteral("batchRunning");
    case StripTexts::Face::batchDone: return QStringLiteral("batchDone");
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return {};
}

} // namespace

JobStrip::JobStrip(StripContext &context, JobRunner *runner, Spec spec, QWidget *parent)
    : QWidget(parent), m_context(context), m_runner(runner), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("jobStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new pv::SwapHost(this);
    // An ignored width keeps the face's own width out of the layout, so a wide face does not force
    // the window wider.
    m_host->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_host);
    connect(runner, &JobRunner::isRunningChanged, this, &JobStrip::refresh);
    connect(runner, &JobRunner::isFinishedChanged, this, &JobStrip::refresh);
    connect(runner, &JobRunner::itemsChanged, this, &JobStrip::refresh);
    // The runner may already be at work when the strip is made, so the first face is read from it
    // rather than taken to be idle.
    refresh();
}

QWidget *JobStrip::currentFace() const { return m_host->current(); }

void JobStrip::setMain(const QString &title, bool isEnabled)
{
    // Stored before the face is checked: an idle face built after the current job then starts with
    // the new title and state.
    m_spec.mainTitle = title;
    m_spec.isEnabled = isEnabled;
    if (m_face != StripTexts::Face::idle || !m_host->current())
        return;
    // Both rows of the idle face hold a main button.
    for (MainButton *button : m_host->current()->findChildren<MainButton *>(QStringLiteral("controlStrip.main"))) {
        button->setTitle(title);
        button->setEnabled(isEnabled);
    }
}

void JobStrip::refresh()
{
    if (!m_runner)
        return;
    m_face = StripTexts::face(m_runner->isFinished(), m_runner->isRunning(), m_runner->items().size());
    JobRunner *runner = m_runner;
    StripContext &context = m_context;
    const Spec &spec = m_spec;
    m_host->show(faceKey(m_face), [&](QWidget *parent) -> QWidget * {
        switch (m_face) {
        case StripTexts::Face::batchDone: return new BatchDoneStrip(context, runner, parent);
        case StripTexts::Face::batchRunning: return new BatchRunningStrip(runner, spec.cancel, spec.leading, parent);
        case StripTexts::Face::working: {
            // The row factory captures these copies by value, so it does not depend on m_spec or
            // on this call's locals when it runs.
            const std::optional<QString> detail = spec.workingDetail;
            const std::function<void()> cancel = spec.cancel;
            return new StripContainer(
                [runner, detail, cancel](QWidget *rowParent) { return new WorkingRow(runner, detail, cancel, rowParent); },
                parent);
        }
        case StripTexts::Face::idle: break;
        }
        // Style and hint keep their defaults, which make this the primary button with Ctrl+Return.
        MainButton::Spec main;
        main.title = spec.mainTitle;
        main.isEnabled = spec.isEnabled;
        main.action = spec.start;
        return new ControlStrip({spec.leading, spec.result, spec.options, main}, parent);
    });
}
