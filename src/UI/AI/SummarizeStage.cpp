/*
 * Sets up the text-result stage for summaries: it hands the base class the prompts, the symbol
 * name and the "Summary" heading, and leaves running the model and showing its text to
 * TextResultStage and its base.
 */
#include "UI/AI/SummarizeStage.h"

#include "App/AI/SummarizeModel.h"

SummarizeStage::SummarizeStage(const ToolStageInputs &inputs, AppServices &services, SummarizeModel &summarize,
                               QWidget *parent)
    : TextResultStage(inputs, services, summarize,
                      {QStringLiteral("Drop a document or recording to summarize"),
                       QStringLiteral("PDF · DOCX · TXT · audio · video"), QStringLiteral("list.bullet.rectangle"),
                       QStringLiteral("Working on your computer…"), QStringLiteral("Your summary appears here"),
                       QStringLiteral("Pick a length below, then Summarize. It's written on your computer.")},
                      QStringLiteral("Summary"), parent)
{
    setObjectName(QStringLiteral("summarizeStage"));
}
