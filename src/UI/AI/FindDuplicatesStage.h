#pragma once

#include "DesignSystem/Kit/UpdateGate.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"
#include "Tools/AI/FindDuplicates/FindDuplicatesOptions.h"
#include "UI/Stage/StageServices.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class DuplicatePreviewSheet;
class FindDuplicatesModel;
class JobQueueModel;
class StageContext;
struct ToolStageInputs;

namespace pv {
class SwapHost;
} // namespace pv

/// The find-duplicates screen: the drop prompt; otherwise one column that shows, first that applies, the
/// Trash outcome, the move under way, the saved copies (running, then done, where a saved copy's row drags
/// its file out of the window), the analysis with its progress and Cancel (Ctrl+.), its failure, or the sets
/// found (a summary and one card per set, built 40 at a time as the scroll nears the end) or that there are
/// none. It hands the list to the model whenever the files or
/// the sensitivity change (the model skips an analysis it already made); Delete clears the list when
/// nothing runs. GUI thread; the models and the services outlive it.
class FindDuplicatesStage final : public QWidget {
    Q_OBJECT

public:
    /// How many set cards are built at a time.
    static constexpr int cardsPerPage = 40;

    FindDuplicatesStage(const ToolStageInputs &inputs, AppModel &app, FindDuplicatesModel &dupes,
                        QWidget *parent = nullptr);
    ~FindDuplicatesStage() override;

    /// The open preview sheet, or null.
    DuplicatePreviewSheet *previewSheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// What an analysis is of: the files' ids in order and the sensitivity.
    struct AnalysisKey {
        QList<QUuid> ids;
        std::optional<DuplicateSensitivity> sensitivity;
        bool operator==(const AnalysisKey &) const = default;
    };

    AnalysisKey analysisKey() const;
    void analyze();
    void refresh();
    QString stateKey() const;
    QWidget *buildState(const QString &key, QWidget *parent);
    QWidget *buildGroups(QWidget *parent);
    QWidget *buildTrashDone(QWidget *parent);
    QWidget *buildQueue(QWidget *parent, bool done);
    /// Asks for the next cards (up to `cardsPerPage` more), built a few at a time.
    void addCards();
    void buildSomeCards();
    void cancelScan();
    void deleteCommand();
    void preview(const FileItem &file);

    Tool m_tool;
    StageContext &m_context;
    StageServices m_services;
    AppModel &m_app;
    FindDuplicatesModel &m_dupes;
    AnalysisKey m_analysisKey;
    pv::SwapHost *m_host;
    JobQueueModel *m_queueRows;
    QPointer<QWidget> m_cardColumn;
    QHash<QUuid, FileItem> m_filesById;
    int m_cardsShown = 0;
    int m_cardTarget = 0;
    pv::UpdateGate *m_moreCards = new pv::UpdateGate([this] { buildSomeCards(); }, this);
    QPointer<DuplicatePreviewSheet> m_sheet;
};
