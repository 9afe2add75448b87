#include "App/AI/VideoChaptersModel.h"

VideoChaptersModel::VideoChaptersModel(QObject *parent) : QObject(parent) {}

void VideoChaptersModel::reset()
{
    Q_EMIT wasReset();
}
