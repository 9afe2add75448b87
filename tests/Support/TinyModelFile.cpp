/*
 * Builds a complete GGUF file in memory and writes it out in one go. The vocabulary and the
 * tensors are made first, because the header states their counts and the tensor table their shapes
 * and offsets. The writer then appends header, key-value pairs, tensor table and padded tensor
 * data in exactly that order, as a GGUF reader walks the file sequentially up to the data. One
 * seed runs through all the tensors, so the same context length gives the same bytes on each run.
 */
#include "Support/TinyModelFile.h"

#include <QFile>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : uint32_t { typeUint32 = 4, typeInt32 = 5, typeFloat32 = 6, typeString = 8, typeArray = 9 };
constexpr uint32_t kAlignment = 32;
constexpr int kEmbedding = 32;
constexpr int kHeads = 4;
constexpr int kFeedForward = 64;

class Writer {
public:
    template <typename T>
    void raw(T value)
    {
        const auto *bytes = reinterpret_cast<const char *>(&value);
        m_bytes.append(bytes, sizeof value); // GGUF is little-endian, as is every machine this runs on
    }
    // A string is a 64-bit byte count followed by the bytes, with no terminating zero.
    void string(const std::string &text)
    {
        raw<uint64_t>(text.size());
        m_bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    }
    void key(const std::string &name, uint32_t type)
    {
        string(name);
        raw<uint32_t>(type);
    }
    // Alignment counts from the start of the buffer, which is also the start of the file; an
    // aligned buffer gets nothing added.
    void pad()
    {
        while (m_bytes.size() % kAlignment != 0)
            m_bytes.append('\0');
    }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

struct Tensor {
    std::string name;
    std::vector<uint64_t> shape; // innermost dimension first
    std::vector<float> values;
};

// The seed is taken by reference and advances once per value, even when `ones` ignores it, so
// adding, removing or reordering tensors changes the weights of those made later.
Tensor tensor(const std::string &name, std::vector<uint64_t> shape, uint32_t &seed, bool ones = false)
{
    uint64_t count = 1;
    for (uint64_t dimension : shape)
        count *= dimension;
    Tensor t{name, std::move(shape), std::vector<float>(count)};
    for (float &value : t.values) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed fit a float exactly. Dividing by 2^24 gives 0 up to but not
        // including 1, and the shift and scale turn that into about -0.1 to 0.1: 8388608 becomes
        // 0.5 and then 0.
        value = ones ? 1.0f : (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.2f;
    }
    return t;
}

} // namespace

bool writeTinyModel(const QString &path, int contextLength)
{
    std::vector<std::string> tokens{"<unk>", "<s>", "</s>"};
    // Runs parallel to `tokens`: each token added needs one kind, because both arrays are written
    // with the same length.
    std::vector<int32_t> kinds{2, 3, 3}; // unknown, control, control
    for (int byte = 0; byte < 256; ++byte) {
        char name[8];
        std::snprintf(name, sizeof name, "<0x%02X>", byte);
        tokens.emplace_back(name);
        kinds.push_back(6); // byte
    }
    for (const char *piece : {"\xE2\x96\x81", "a", "e", "t", "\xE2\x96\x81the", "s", "o"}) {
        tokens.emplace_back(piece);
        kinds.push_back(1);
    }
    // 3 special tokens, 256 byte tokens and 7 pieces make 266, with ids 0-2, 3-258 and 259-265.
    const auto vocabulary = static_cast<uint64_t>(tokens.size());

    uint32_t seed = 12345;
    std::vector<Tensor> tensors;
    tensors.push_back(tensor("token_embd.weight", {kEmbedding, vocabulary}, seed));
    tensors.push_back(tensor("output_norm.weight", {kEmbedding}, seed, true));
    tensors.push_back(tensor("blk.0.attn_norm.weight", {kEmbedding}, seed, true));
    for (const char *name : {"blk.0.attn_q.weight", "blk.0.attn_k.weight", "blk.0.attn_v.weight", "blk.0.attn_output.weight"})
        tensors.push_back(tensor(name, {kEmbedding, kEmbedding}, seed));
    tensors.push_back(tensor("blk.0.ffn_norm.weight", {kEmbedding}, seed, true));
    tensors.push_back(tensor("blk.0.ffn_gate.weight", {kEmbedding, kFeedForward}, seed));
    tensors.push_back(tensor("blk.0.ffn_down.weight", {kFeedForward, kEmbedding}, seed));
    tensors.push_back(tensor("blk.0.ffn_up.weight", {kEmbedding, kFeedForward}, seed));

    Writer w;
    w.bytes().append("GGUF", 4);
    w.raw<uint32_t>(3);
    w.raw<uint64_t>(tensors.size());
    // The count must match the pairs written: 2 general, 7 sizes, the epsilon and 6 tokenizer
    // entries. A reader given another number would misread where the tensor table starts.
    w.raw<uint64_t>(16); // key-value pairs below

    w.key("general.architecture", typeString);
    w.string("llama");
    w.key("general.alignment", typeUint32);
    w.raw<uint32_t>(kAlignment);
    const std::pair<const char *, uint32_t> sizes[] = {
        {"llama.context_length", static_cast<uint32_t>(contextLength)},
        {"llama.embedding_length", kEmbedding},
        {"llama.block_count", 1},
        {"llama.feed_forward_length", kFeedForward},
        {"llama.attention.head_count", kHeads},
        {"llama.attention.head_count_kv", kHeads},
        {"llama.rope.dimension_count", kEmbedding / kHeads},
    };
    for (const auto &[name, value] : sizes) {
        w.key(name, typeUint32);
        w.raw<uint32_t>(value);
    }
    w.key("llama.attention.layer_norm_rms_epsilon", typeFloat32);
    w.raw<float>(1e-5f);
    w.key("tokenizer.ggml.model", typeString);
    w.string("llama");
    w.key("tokenizer.ggml.tokens", typeArray);
    w.raw<uint32_t>(typeString);
    w.raw<uint64_t>(vocabulary);
    for (const std::string &token : tokens)
        w.string(token);
    w.key("tokenizer.ggml.scores", typeArray);
    w.raw<uint32_t>(typeFloat32);
    w.raw<uint64_t>(vocabulary);
    // Special and byte tokens score 0; the pieces fall from -1 at id 259 to -7 at id 265, so
    // earlier pieces rank higher.
    for (uint64_t i = 0; i < vocabulary; ++i)
        w.raw<float>(i < 259 ? 0.0f : -static_cast<float>(i - 258));
    w.key("tokenizer.ggml.token_type", typeArray);
    w.raw<uint32_t>(typeInt32);
    w.raw<uint64_t>(vocabulary);
    for (int32_t kind : kinds)
        w.raw<int32_t>(kind);
    w.key("tokenizer.ggml.bos_token_id", typeUint32);
    w.raw<uint32_t>(1);
    w.key("tokenizer.ggml.eos_token_id", typeUint32);
    w.raw<uint32_t>(2);

    // Offsets count from the start of the data section, not of the file, and must agree with the
    // padding written below. The embedding table holds 32 * 266 floats, or 34048 bytes, already a
    // multiple of 32, so the second tensor starts at 34048.
    uint64_t offset = 0;
    for (const Tensor &t : tensors) {
        w.string(t.name);
        w.raw<uint32_t>(static_cast<uint32_t>(t.shape.size()));
        for (uint64_t dimension : t.shape)
            w.raw<uint64_t>(dimension);
        w.raw<uint32_t>(0); // F32
        w.raw<uint64_t>(offset);
        offset += (t.values.size() * sizeof(float) + kAlignment - 1) / kAlignment * kAlignment;
    }
    // The data section itself must start on an aligned byte, and the table before it can end
    // anywhere.
    w.pad();
    for (const Tensor &t : tensors) {
        w.bytes().append(reinterpret_cast<const char *>(t.values.data()),
                         static_cast<qsizetype>(t.values.size() * sizeof(float)));
        w.pad();
    }

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(w.bytes()) == w.bytes().size();
}
