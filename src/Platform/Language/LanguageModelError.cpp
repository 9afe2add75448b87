/*
 * Builds the error by passing the stage to the base class as text, while keeping the enum value so
 * callers can branch on it.
 */
#include "Platform/Language/LanguageModelError.h"

namespace {

QString stageName(LanguageModelError::Stage stage)
{
    switch (stage) {
    case LanguageModelError::Stage::load:
        return QStringLiteral("load");
    case LanguageModelError::Stage::context:
        return QStringLiteral("context");
    case LanguageModelError::Stage::generate:
        return QStringLiteral("generate");
    case LanguageModelError::Stage::parse:
        return QStringLiteral("parse");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn about
    // an unhandled stage.
    return {};
}

} // namespace

LanguageModelError::LanguageModelError(Stage stage, QString path, QString operation, QString detail)
    : Error(stageName(stage), std::move(path), std::move(operation), std::move(detail)), m_languageStage(stage)
{
}
