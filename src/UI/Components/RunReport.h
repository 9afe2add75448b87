#pragma once

#include "DesignSystem/Kit/Factory.h"
#include "Model/Tool.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class FileRow;
class JobRunner;
class QVBoxLayout;
class ThumbnailCache;

namespace pv {
class Desktop;
class GroupedCard;
} // namespace pv

/// A tool's run once it started, in one scrolling column: the tool's header; once the run ended, its result
/// card; one row per runner item with its progress and its time left while the run goes on, where a done row
/// drags its output file out of the window once the run ended and a failed row says why; "Saved to Downloads
/// › Pellovane" at the foot. Rows follow the runner in place. GUI thread; the runner and services outlive it.
class RunReport : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxColumnWidth = 720;

    struct Spec {
        /// The object name of the view; its parts are named after it ("<name>.rows", "<name>.footer").
        QString name;
        /// The result card shown above the rows once the run ended.
        pv::Factory result;
    };

    RunReport(const Tool &tool, JobRunner &runner, pv::Desktop &desktop, ThumbnailCache &thumbnails, Spec spec,
              QWidget *parent = nullptr);

    /// The rows, one per runner item, in order.
    const QList<FileRow *> &rows() const { return m_rows; }

private:
    void rebuildRows();
    void refreshRow(int row);

    JobRunner &m_runner;
    pv::Desktop &m_desktop;
    ThumbnailCache &m_thumbnails;
    QString m_name;
    QVBoxLayout *m_column = nullptr;
    int m_cardIndex = 0;
    pv::GroupedCard *m_card = nullptr;
    QList<FileRow *> m_rows;
};
