/*
 * Stands in for the language model when the llama.cpp engine is not built in. Each entry point
 * answers with a fixed result: asking for a session or a token count throws a load error with the
 * same reason that availability gives, and the weight calls report that nothing is held.
 */
#include "Platform/Language/LlamaLanguageModel.h"

#include "Platform/Language/LanguageModelError.h"

// This build was made without the llama.cpp libraries (scripts/build-llama did not run or failed): the model
// reports itself unavailable and never loads anything.

namespace {

QString missingEngine()
{
    return QStringLiteral("this build has no llama.cpp engine (scripts/build-llama did not run)");
}

} // namespace

// Empty, yet it must be a complete type before the constructor and destructor below, since `d`
// creates and deletes one.
struct LlamaLanguageModel::Private {};

// Both arguments are dropped, so the path source is never called.
LlamaLanguageModel::LlamaLanguageModel(PathSource, Limits) : d(std::make_unique<Private>()) {}

LlamaLanguageModel::~LlamaLanguageModel() = default;

bool LlamaLanguageModel::isBuiltIn()
{
    return false;
}

LanguageModelAvailability LlamaLanguageModel::availability() const
{
    return {LanguageModelAvailability::State::noEngine, missingEngine()};
}

std::unique_ptr<LanguageSession> LlamaLanguageModel::makeSession(const QString &)
{
    throw LanguageModelError(LanguageModelError::Stage::load, {}, QStringLiteral("load the language model"),
                             missingEngine());
}

int LlamaLanguageModel::countTokens(const QString &path, const QString &)
{
    throw LanguageModelError(LanguageModelError::Stage::load, path, QStringLiteral("load the language model"),
                             missingEngine());
}

void LlamaLanguageModel::releaseWeights() {}

bool LlamaLanguageModel::hasWeights() const
{
    return false;
}

int LlamaLanguageModel::weightLoads() const
{
    return 0;
}
