#pragma once

#include <QByteArray>

struct GenerationSchema;

/// The grammar (llama.cpp's GBNF) of the compact JSON object a structured answer must be: the schema's
/// properties, every one present, in the schema's order, strings as JSON strings, lists as JSON arrays, no
/// other key and no white space between the parts. Sampling under it can only produce text that
/// `GenerationSchema::decode` reads. Pure.
namespace SchemaGrammar {

/// Upper bounds that make every answer finite; 0 leaves a bound open. A model that writes at random stops
/// within a known length only when both are set.
struct Bounds {
    int stringCharacters = 0; ///< the most characters of one string value
    int listItems = 0;        ///< the most entries of one list
};

/// The grammar; its start rule is "root".
QByteArray gbnf(const GenerationSchema &schema, Bounds bounds = {});

} // namespace SchemaGrammar
