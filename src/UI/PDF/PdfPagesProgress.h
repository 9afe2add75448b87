#pragma once

#include "Model/Tool.h"

#include <QList>
#include <QWidget>

class AppModel;
class FileRow;
class JobRunner;
class ThumbnailCache;
class QVBoxLayout;

namespace pv {
class Desktop;
class GroupedCard;
} // namespace pv

/// The page editor once a run has started: the tool's header, then while it runs one row per output being
/// written (state and time left), and once it ended the result card ("Edit more" empties the list) over the
/// rows of what was written; "Saved to Downloads › Pellovane" at the foot. Rows follow the runner in place.
/// Once the run ended, a done row drags its output file out of the window (through the desktop's drag).
/// GUI thread; the models and services outlive it.
class PdfPagesProgress final : public QWidget {
    Q_OBJECT

public:
    PdfPagesProgress(const Tool &tool, AppModel &app, JobRunner &runner, pv::Desktop &desktop, ThumbnailCache &thumbnails,
                     QWidget *parent = nullptr);

private:
    void rebuildRows();
    void refreshRow(int row);

    JobRunner &m_runner;
    pv::Desktop &m_desktop;
    ThumbnailCache &m_thumbnails;
    QVBoxLayout *m_column = nullptr;
    int m_cardIndex = 0;
    pv::GroupedCard *m_card = nullptr;
    QList<FileRow *> m_rows;
};
