#pragma once

#include <QString>

/// One indexed piece of a PDF page's text: at most 500 characters of one page, never empty; `page` from 1.
struct DocChunk {
    QString text;
    int page = 1;

    friend bool operator==(const DocChunk &, const DocChunk &) = default;
};
