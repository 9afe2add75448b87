#pragma once

#include "Platform/Core/Error.h"

/// A failure of the language model: its file could not be loaded, a request did not fit its context, the
/// generation itself failed, or a structured answer was not the JSON that was asked for. The detail is the
/// library's own text or our explanation of what was wrong; tools turn it into their sentence.
class LanguageModelError : public Error {
public:
    enum class Stage {
        load,     ///< the model file could not be read or loaded
        context,  ///< the request does not fit the model's context window
        generate, ///< evaluating the prompt or producing the answer failed
        parse,    ///< a structured answer held no JSON object of the requested shape
    };

    LanguageModelError(Stage stage, QString path, QString operation, QString detail);

    Stage languageStage() const { return m_languageStage; }

private:
    Stage m_languageStage;
};
