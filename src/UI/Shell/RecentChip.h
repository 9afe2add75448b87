#pragma once

#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Kit/Button.h"
#include "Model/FileKind.h"

#include <functional>

class ThumbnailCache;

/// One recent result on the home view: a 46×32 preview (the source's thumbnail, or a document tile for PDFs
/// and documents), the source's name and the summary, on glass; clicking it runs `action`. The tooltip is
/// the output's path, shown literally. GUI thread; the cache must outlive the chip.
class RecentChip final : public pv::Button {
    Q_OBJECT

public:
    RecentChip(const ShellContext::Recent &recent, ThumbnailCache &thumbnails, std::function<void()> action,
               QWidget *parent = nullptr);

    /// The output's kind, else the source's, else document.
    static FileKind kind(const ShellContext::Recent &recent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
