#pragma once

#include "App/Intelligence/LanguageServices.h"
#include "Engine/OutputPolicy.h"

/// What the application hands every tool model it makes: where results go and, for the language tools, the
/// shared language model and the pool of its runs. A plain value; what it points at outlives every model.
struct ToolServices {
    OutputPolicy outputs;
    LanguageServices language = LanguageServices::none();
};
