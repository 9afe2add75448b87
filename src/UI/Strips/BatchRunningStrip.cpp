/*
 * Builds the row for a running batch: the caller's controls under a shield, the status count, an
 * options button whose panel cancels, and a Pause or Resume button. The container gets a factory,
 * and each row it makes connects itself to the runner and fills itself at once. Four runner
 * signals lead to one refresh(), which reads the state again instead of tracking changes. Pause
 * and Resume call the runner directly, while cancelling goes through the caller's callback.
 */
#include "UI/Strips/BatchRunningStrip.h"

#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/StripDivider.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripRow.h"
#include "UI/Strips/StripTexts.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Shape.h"
#include "Engine/JobRunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes every click over the tool's controls while the batch runs, so they stay visible but inert.
class ClickShield final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Lying on top keeps presses from the controls below. Accepting them also stops them here,
    // since the default QWidget handler would let them go on to the parent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

// The count on its inset plate.
class StatusPill final : public QWidget {
public:
    explicit StatusPill(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(44);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        text = new pv::Label({}, pv::TypeToken::title2, this);
        text->setObjectName(QStringLiteral("batchRunningStrip.status"));
        // Equal digit widths keep the text from shifting while the count changes within the same
        // number of digits.
        text->setMonoDigits(true);
        text->setColor(Palette::fg);
        row->addWidget(text);
    }

    // Public because RunningRow::refresh() writes the count straight into it.
    pv::Label *text;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
    }
};

// Builds the confirmation that the options button shows. An empty `cancel` is allowed: the button
// then does nothing.
QWidget *cancelPanel(QWidget *parent, const std::function<void()> &cancel)
{
    auto *panel = new QWidget(parent);
    auto *stack = new QVBoxLayout(panel);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(8);
    auto *question = new pv::Label(BatchRunningStrip::tr("Stop the whole batch? Files already finished are discarded."),
                                   pv::TypeToken::caption, panel);
    question->setMaxLines(0);
    stack->addWidget(question);
    auto *button = new QPushButton(BatchRunningStrip::tr("Cancel batch"), panel);
    button->setObjectName(QStringLiteral("batchRunningStrip.cancelBatch"));
    // In a dialog an auto-default button can be triggered by Enter; turning this off keeps Enter
    // from cancelling the batch that way.
    button->setAutoDefault(false);
    // The lambda holds its own copy of `cancel`, because the reference passed in may end before
    // the click. With the panel as context, the connection ends when the panel is destroyed.
    QObject::connect(button, &QPushButton::clicked, panel, [cancel] {
        if (cancel)
            cancel();
    });
    stack->addWidget(button, 0, Qt::AlignLeft);
    return panel;
}

// One variant of the running row; it follows the runner itself.
class RunningRow final : public QWidget {
public:
    RunningRow(JobRunner *runner, const std::function<void()> &cancel, const pv::Factory &leading, QWidget *parent)
        : QWidget(parent), m_runner(runner)
    {
        setObjectName(QStringLiteral("batchRunningStrip.row"));
        QHBoxLayout *row = makeStripRow(this);
        // Without a leading factory both the controls and their shield are left out, and the row
        // starts with the divider.
        if (leading) {
            auto *controls = new QWidget(this);
            auto *cell = new QGridLayout(controls);
            cell->setContentsMargins(0, 0, 0, 0);
            cell->addWidget(leading(controls), 0, 0);
            auto *shield = new ClickShield(controls);
            shield->setObjectName(QStringLiteral("batchRunningStrip.shield"));
            // Two widgets in one grid cell get the same rectangle, so the shield follows the
            // controls through every resize. It must also be above them in the stacking order, or
            // clicks would reach the controls.
            cell->addWidget(shield, 0, 0);
            shield->raise();
            row->addWidget(controls);
        }
        row->addWidget(new StripDivider(this));
        // refresh() uses m_pill without a check, so this builder has to run before the constructor
        // calls refresh().
        m_group = new StripGroup(QString(), [this](QWidget *groupParent) {
            m_pill = new StatusPill(groupParent);
            return m_pill;
        }, this);
        row->addWidget(m_group);
        row->addStretch(1);
        auto *options = new OptionsButton([cancel](QWidget *parent) { return cancelPanel(parent, cancel); }, this);
        options->setObjectName(QStringLiteral("batchRunningStrip.options"));
        row->addWidget(options);
        m_main = new pv::SwapHost(this);
        row->addWidget(m_main);

        connect(runner, &JobRunner::itemsChanged, this, &RunningRow::refresh);
        connect(runner, &JobRunner::itemChanged, this, &RunningRow::refresh);
        connect(runner, &JobRunner::isPausedChanged, this, &RunningRow::refresh);
        connect(runner, &JobRunner::isRunningChanged, this, &RunningRow::refresh);
        refresh();
    }

private:
    void refresh()
    {
        if (!m_runner)
            return;
        const bool paused = m_runner->isPaused();
        m_group->setLabel(paused ? BatchRunningStrip::tr("Paused") : BatchRunningStrip::tr("Running"));
        m_pill->text->setText(StripTexts::batchStatus(m_runner->items(), paused));
        // The factories and click actions below capture this guarded copy and not the row, so a
        // click after the runner is gone does nothing.
        const QPointer<JobRunner> runner = m_runner;
        if (paused) {
            // The key stands for the state, so repeated refreshes pass the same one: three item
            // changes during a pause call show() with "resume" three times.
            m_main->show(QStringLiteral("resume"), [runner](QWidget *parent) {
                MainButton::Spec spec;
                spec.title = BatchRunningStrip::tr("Resume");
                spec.action = [runner] {
                    if (runner)
                        runner->resume();
                };
                auto *button = new MainButton(spec, parent);
                // Pause uses the same object name, so a lookup finds the main button in either
                // state.
                button->setObjectName(QStringLiteral("batchRunningStrip.main"));
                return button;
            });
        } else {
            m_main->show(QStringLiteral("pause"), [runner](QWidget *parent) {
                MainButton::Spec spec;
                spec.title = BatchRunningStrip::tr("Pause");
                // Pause sets its own style and key hint; Resume keeps the defaults of the spec for
                // both.
                spec.style = MainButton::Style::ghost;
                spec.hint = QStringLiteral("⌘.");
                spec.action = [runner] {
                    if (runner)
                        runner->pause();
                };
                auto *button = new MainButton(spec, parent);
                button->setObjectName(QStringLiteral("batchRunningStrip.main"));
                return button;
            });
        }
    }

    // Turns null when the runner is destroyed; refresh() then returns early and the row keeps what
    // it last showed.
    QPointer<JobRunner> m_runner;
    StripGroup *m_group;
    StatusPill *m_pill = nullptr;
    pv::SwapHost *m_main;
};

} // namespace

// The factory keeps copies of `cancel` and `leading`, so it can build more than one row. `leading`
// runs once per row and must return a new widget each time; the runner is a plain pointer and must
// be alive at every build.
BatchRunningStrip::BatchRunningStrip(JobRunner *runner, std::function<void()> cancel, pv::Factory leading,
                                     QWidget *parent)
    : StripContainer(
          [runner, cancel, leading](QWidget *parent) { return new RunningRow(runner, cancel, leading, parent); },
          parent)
{
    setObjectName(QStringLiteral("batchRunningStrip"));
}
