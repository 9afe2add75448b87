#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QList>
#include <QWidget>

class AppModel;
class FileRow;
class QVBoxLayout;
class SubtitlesModel;

namespace pv {
class GroupedCard;
} // namespace pv

/// The subtitle export once it started, in one scrolling column: the tool's header; while it runs, one row
/// per item with its progress and time left; once it ended, the result card ("Subtitle another" empties the
/// list) over the items' rows, where a done row drags its output file out of the window and a failed row
/// says why; "Saved to Downloads › Pellovane" at the foot. Rows follow the runner in place. GUI thread; the
/// models and the services outlive it.
class SubtitlesReport final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxColumnWidth = 720;

    SubtitlesReport(const Tool &tool, AppModel &app, SubtitlesModel &subtitles, StageServices services,
                    QWidget *parent = nullptr);

    /// The rows, one per runner item, in order.
    const QList<FileRow *> &rows() const { return m_rows; }

private:
    void rebuildRows();
    void refreshRow(int row);

    SubtitlesModel &m_subs;
    StageServices m_services;
    QVBoxLayout *m_column = nullptr;
    int m_cardIndex = 0;
    pv::GroupedCard *m_card = nullptr;
    QList<FileRow *> m_rows;
};
