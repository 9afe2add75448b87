#include "App/AI/ReceiptsModel.h"

ReceiptsModel::ReceiptsModel(QObject *parent) : QObject(parent) {}

void ReceiptsModel::reset()
{
    Q_EMIT wasReset();
}
