#pragma once

#include <QString>

#include <functional>

/// Receives a generator's short status text ("Summarizing…") right before each step that takes noticeable
/// time. Called synchronously from the generator's worker thread; it must return at once, and the caller
/// moves the text to the GUI thread itself. An empty function reports nothing.
using LanguageStatusHandler = std::function<void(const QString &)>;
