#pragma once

#include <exception>

/// The one translation of a failed language-model request into what the tools throw. Pure; any thread.
namespace IntelligenceError {

/// `Cancelled` and `ToolError` come back unchanged. A LanguageModelError is judged by the stage that failed:
/// a request that does not fit the context gives the too-much-text sentence, any other stage "The local
/// language model couldn't finish this." with its detail. Any other error gives the couldn't-finish sentence
/// too, with its text (an Error's detail, else `what()`) as detail: its words are never guessed at. Never throws.
std::exception_ptr map(const std::exception_ptr &error);

/// Rethrows `map(std::current_exception())`; call it only inside a catch block.
[[noreturn]] void rethrowMapped();

} // namespace IntelligenceError
