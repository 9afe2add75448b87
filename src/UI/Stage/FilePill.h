#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/FileItem.h"

#include "DesignSystem/Kit/PopoverLayer.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

/// A file's small thumbnail `size` px high and `width` (else `size`) px wide, asked of the cache at twice its
/// width (at least 64). GUI thread; the cache outlives it.
class Thumb final : public QWidget {
    Q_OBJECT

public:
    Thumb(ThumbnailCache &thumbnails, const FileItem &file, int size, std::optional<int> width = std::nullopt,
          QWidget *parent = nullptr);
    /// The size asked of the thumbnail cache.
    static double requestSize(int size, std::optional<int> width);
};

/// The popover of a file's details: its name, its facts, its folder and "Reveal in Files", which selects the
/// file itself in the file manager. GUI thread; the desktop outlives it.
class FileInfoPopover final : public QWidget {
    Q_OBJECT

public:
    FileInfoPopover(pv::Desktop &desktop, const FileItem &file, QWidget *parent = nullptr);
    /// The folder holding the file, as a decoded path.
    static QString folderText(const FileItem &file);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The top bar's capsule naming the single input file: a round thumbnail (a document symbol for PDFs and
/// documents), the name and a short detail ("· 1 page", "· 2.1 MB · 1080p"). A click opens its details in an
/// in-window popover; a second click closes it. GUI thread; the services outlive the pill.
class FilePill final : public QAbstractButton {
    Q_OBJECT

public:
    FilePill(StageServices services, const FileItem &file, QWidget *parent = nullptr);

    /// The detail after the name: "· 12 pages", or "· <size>" and " · <resolution>" when known.
    static QString detail(const FileItem &file);
    bool showsInfo() const { return m_popover != nullptr; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void toggleInfo();

    StageServices m_services;
    FileItem m_file;
    QPointer<pv::PopoverLayer> m_popover;
};
