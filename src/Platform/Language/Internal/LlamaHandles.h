/*
 * Gives llama.cpp's models, contexts and samplers unique_ptr owners, so each is freed by its
 * matching call even when an exception unwinds. A context must be destroyed before the model it
 * was made from.
 */
#pragma once

#include <llama.h>

#include <memory>

// One owner per llama.cpp handle.
struct LlamaModelFree {
    void operator()(llama_model *model) const { llama_model_free(model); }
};
using LlamaModelPtr = std::unique_ptr<llama_model, LlamaModelFree>;

struct LlamaContextFree {
    void operator()(llama_context *context) const { llama_free(context); }
};
using LlamaContextPtr = std::unique_ptr<llama_context, LlamaContextFree>;

struct LlamaSamplerFree {
    void operator()(llama_sampler *sampler) const { llama_sampler_free(sampler); }
};
using LlamaSamplerPtr = std::unique_ptr<llama_sampler, LlamaSamplerFree>;
