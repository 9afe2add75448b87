#pragma once

#include <QString>

/// Writes a tiny llama-architecture GGUF model to `path`, byte by byte from the format's description and
/// independent of the code under test: one layer, 32-wide embeddings, a SentencePiece-style vocabulary of
/// the 256 byte tokens plus <unk>, <s>, </s> and a few letters, no chat template, weights from a fixed
/// pseudo-random sequence. It answers nonsense, but it loads and generates like a real chat model. Returns
/// false when the file cannot be written.
bool writeTinyModel(const QString &path, int contextLength = 256);
