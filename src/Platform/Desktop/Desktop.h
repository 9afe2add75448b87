#pragma once

#include <QList>
#include <QUrl>

namespace pv {

/// What the views ask of the desktop for a batch's own outputs: open a file with its default application and
/// show files in the file manager. Both return at once; a failure is logged, never shown. GUI thread.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void open(const QUrl &file) = 0;
    /// Shows every file selected in the file manager (nothing for an empty list).
    virtual void reveal(const QList<QUrl> &files) = 0;
};

} // namespace pv
