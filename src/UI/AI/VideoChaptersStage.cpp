/*
 * Sets up TextResultStage for making chapters and a description from a video: the constructor
 * hands it the model, the prompts, the accepted formats and the result title, then sets the object
 * name, and everything else is left to the base class.
 */
#include "UI/AI/VideoChaptersStage.h"

#include "App/AI/VideoChaptersModel.h"

VideoChaptersStage::VideoChaptersStage(const ToolStageInputs &inputs, AppServices &services, VideoChaptersModel &chapters,
                                       QWidget *parent)
    : TextResultStage(inputs, services, chapters,
                      {QStringLiteral("Drop a video to get chapters and a description"),
                       QStringLiteral("MP4 · MOV · M4V · MKV · WebM"), QStringLiteral("list.bullet.below.rectangle"),
                       QStringLiteral("Working on your computer…"), QStringLiteral("Chapters appear here"),
                       QStringLiteral("Times and titles ready to paste into YouTube, then a short description.")},
                      QStringLiteral("Chapters & description"), parent)
{
    setObjectName(QStringLiteral("videoChaptersStage"));
}
