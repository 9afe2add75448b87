#pragma once

#include <exception>

/// The one translation of a failed language-model request into what the tools throw. Pure; any thread.
namespace IntelligenceError {

/// `Cancelled` and `ToolError` come back unchanged. A LanguageModelError is judged by the stage that failed:
/// a request that does not fit the context gives the too-much-text sentence, any other stage "The local
/// language model couldn't finish this." with its detail. Any other error becomes a ToolError chosen by its
/// text (an Error's detail, else `what()`), lower-cased: safety words give the skipped-content sentence,
/// context or size words the too-much-text sentence, anything else the couldn't-finish sentence with the text
/// as detail. Never throws.
std::exception_ptr map(const std::exception_ptr &error);

/// Rethrows `map(std::current_exception())`; call it only inside a catch block.
[[noreturn]] void rethrowMapped();

} // namespace IntelligenceError
