/*
 * Stacks the generic job stage, configured by `PlaceholderStages::spec`, above a centred note.
 * Both are children of the widget, so they are destroyed with it.
 */
#include "UI/Shell/PlaceholderStage.h"

#include "UI/Shell/PlaceholderStages.h"
#include "UI/Stage/JobStage.h"
#include "UI/Stage/StageEditor.h"

#include <QVBoxLayout>

PlaceholderStage::PlaceholderStage(StageContext &context, JobRunner &runner, StageServices services,
                                   const Tool &tool, QWidget *parent)
    : QWidget(parent), m_stage(new JobStage(context, runner, services, PlaceholderStages::spec(tool), this))
{
    setObjectName(QStringLiteral("placeholderStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    // Stretch 1 against the note's 0 hands the spare height to the job stage and keeps the note at
    // the bottom.
    layout->addWidget(m_stage, 1);
    auto *note = new StageNote(PlaceholderStages::note(), QStringLiteral("info.circle"), this);
    note->setObjectName(QStringLiteral("placeholderStage.note"));
    layout->addWidget(note, 0, Qt::AlignHCenter);
}
