#include "App/AI/MeetingNotesModel.h"

MeetingNotesModel::MeetingNotesModel(QObject *parent) : QObject(parent) {}

void MeetingNotesModel::reset()
{
    Q_EMIT wasReset();
}
