#pragma once

#include "UI/Editors/WatermarkBatchList.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Editors/WatermarkEditorTraits.h"
#include "UI/Stage/StageServices.h"

#include "Model/FileItem.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class BatchToolModel;
class WatermarkEditorModel;

namespace pv {
class SwapHost;
}

/// What a watermark stage shows before its batch runs: nothing while the list holds none of the tool's files,
/// else the stage editor (780 points at most) with the watermark editor over the first such file and, from
/// two of them, the batch list under it. The editor stays when one file replaces another. GUI thread; the
/// models and services outlive it.
class WatermarkStageEditor final : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        WatermarkEditorTraits traits;
        /// The kind of file the editor and the list show.
        FileKind kind = FileKind::image;
        /// The batch list's heading, with "%1" for the count.
        QString listHeading;
    };

    WatermarkStageEditor(AppModel &app, WatermarkEditorModel &watermark, StageServices services, Setup setup,
                         QWidget *parent = nullptr);

    /// The files of `kind` in `files`, in list order.
    static QList<FileItem> filesOf(const QList<FileItem> &files, FileKind kind);

    WatermarkEditor *editor() const { return m_editor; }
    WatermarkBatchList *batchList() const { return m_list; }

private:
    void refresh();

    AppModel &m_app;
    WatermarkEditorModel &m_watermark;
    StageServices m_services;
    Setup m_setup;
    pv::SwapHost *m_host;
    QPointer<WatermarkEditor> m_editor;
    QPointer<WatermarkBatchList> m_list;
};
