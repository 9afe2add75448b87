#pragma once

#include "Model/ToolSearch.h"

#include <QWidget>

#include <functional>

class AppModel;
class MediaThumbnail;
class PopoverDropArea;
class ProgressTrack;
class QGridLayout;
class QVBoxLayout;
class ThumbnailCache;
namespace pv {
class Label;
}

/// The tray popover's content, 350 points wide: a drop area; then either the choice of quick actions for a
/// pending drop ("What should Pellovane do?") or the most-used tools and, while a quick action runs, its
/// card; then "Open Pellovane" and the settings. Every action goes to the application model; the card
/// follows its quick-action centre. GUI thread; the model and the cache must outlive it.
class MenuBarPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 350;

    MenuBarPopover(AppModel &model, ThumbnailCache &thumbnails, ToolSearch::MostUsedTools mostUsed,
                   std::function<void()> openSettings, QWidget *parent = nullptr);

    PopoverDropArea *dropArea() const { return m_dropArea; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshPicker();
    void refreshTools();
    void refreshWorking();
    QWidget *makeFooter();

    AppModel &m_model;
    ThumbnailCache &m_thumbnails;
    ToolSearch::MostUsedTools m_mostUsed;
    std::function<void()> m_openSettings;
    PopoverDropArea *m_dropArea;
    QWidget *m_picker;
    QVBoxLayout *m_pickerRows;
    QWidget *m_tools;
    QGridLayout *m_toolGrid;
    QWidget *m_working;
    MediaThumbnail *m_workingThumb;
    pv::Label *m_workingName;
    pv::Label *m_workingDetail;
    ProgressTrack *m_workingProgress;
};
