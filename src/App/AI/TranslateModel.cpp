#include "App/AI/TranslateModel.h"

TranslateModel::TranslateModel(QObject *parent) : QObject(parent) {}

void TranslateModel::reset()
{
    Q_EMIT wasReset();
}
