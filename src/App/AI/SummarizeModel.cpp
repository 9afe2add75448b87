#include "App/AI/SummarizeModel.h"

SummarizeModel::SummarizeModel(QObject *parent) : QObject(parent) {}

void SummarizeModel::reset()
{
    Q_EMIT wasReset();
}
