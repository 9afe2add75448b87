/*
 * Gives the base Error the stage as a word while keeping the enum value beside it, so callers can
 * branch on the stage without comparing text.
 */
#include "Platform/Speech/RecognitionError.h"

namespace {

QString stageName(RecognitionError::Stage stage)
{
    switch (stage) {
    case RecognitionError::Stage::load:
        return QStringLiteral("load");
    case RecognitionError::Stage::decode:
        return QStringLiteral("decode");
    }
    return {};
}

} // namespace

RecognitionError::RecognitionError(Stage stage, QString path, QString operation, QString detail)
    : Error(stageName(stage), std::move(path), std::move(operation), std::move(detail)), m_recognitionStage(stage)
{
}
