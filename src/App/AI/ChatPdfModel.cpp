#include "App/AI/ChatPdfModel.h"

ChatPdfModel::ChatPdfModel(QObject *parent) : QObject(parent) {}

void ChatPdfModel::reset()
{
    Q_EMIT wasReset();
}
