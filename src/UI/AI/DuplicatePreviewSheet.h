#pragma once

#include "Model/FileItem.h"

#include <QDialog>

class ThumbnailCache;

/// One photo of a duplicate set shown larger in a sheet over the window: the picture fitted in 560 × 420,
/// its name (shortened in the middle) and its facts, and "Done" (Return), which closes it like Escape does.
/// GUI thread; the cache outlives the sheet.
class DuplicatePreviewSheet final : public QDialog {
    Q_OBJECT

public:
    DuplicatePreviewSheet(ThumbnailCache &thumbnails, const FileItem &file, QWidget *parent = nullptr);

    const FileItem &file() const { return m_file; }

private:
    FileItem m_file;
};
