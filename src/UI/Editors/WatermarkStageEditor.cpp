/*
 * Switches between an empty widget and a column with the watermark editor over the batch list,
 * depending on whether the app's list holds files of the configured kind. The constructor sets up
 * the swap host and hands refresh to VideoParts::follow with both models. A refresh first has the
 * host show the right page, then passes the current files to the widgets on it.
 */
#include "UI/Editors/WatermarkStageEditor.h"

#include "UI/Editors/WatermarkBatchList.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QVBoxLayout>

WatermarkStageEditor::WatermarkStageEditor(AppModel &app, WatermarkEditorModel &watermark, StageServices services, Setup setup,
                                           QWidget *parent)
    : QWidget(parent), m_app(app), m_watermark(watermark), m_services(services), m_setup(std::move(setup))
{
    setObjectName(m_setup.traits.name + QStringLiteral(".stageEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new pv::SwapHost(this);
    layout->addWidget(m_host);
    // Comes after m_host is set, because refresh uses that pointer without a check.
    VideoParts::follow(this, app, watermark, [this] { refresh(); });
}

QList<FileItem> WatermarkStageEditor::filesOf(const QList<FileItem> &files, FileKind kind)
{
    QList<FileItem> picked;
    for (const FileItem &file : files)
        if (file.kind == kind)
            picked.append(file);
    return picked;
}

void WatermarkStageEditor::refresh()
{
    const QList<FileItem> files = filesOf(m_app.files(), m_setup.kind);
    // Replacing one file with another leaves the key at "editor", which is what keeps the existing
    // editor. The builder holds the local list by reference, so it is valid only during this call.
    m_host->show(files.isEmpty() ? QStringLiteral("none") : QStringLiteral("editor"), [this, &files](QWidget *parent) -> QWidget * {
        if (files.isEmpty())
            return new QWidget(parent);
        return new StageEditor([this, &files](QWidget *frame) -> QWidget * {
            auto *content = new QWidget(frame);
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(20);
            m_editor = new WatermarkEditor(m_app, m_watermark, m_services.thumbnails, files.first(), m_setup.traits, content);
            column->addWidget(m_editor);
            m_list = new WatermarkBatchList(m_services.thumbnails, m_setup.listHeading,
                                            {[this](const QUuid &id) { m_app.removeFile(id); }, [this] { m_app.presentOpenPanel(); }},
                                            content);
            column->addWidget(m_list);
            column->addStretch(1);
            return content;
        }, 780, parent);
    });
    if (files.isEmpty())
        return;
    // A page that was kept was built for an earlier list, so the files are passed again here. The
    // QPointers turn null once their widgets are destroyed.
    if (m_editor)
        m_editor->setFile(files.first());
    if (m_list) {
        // One file shows the editor alone; with two, the list appears and holds both, the edited
        // one included.
        m_list->setVisible(files.size() >= 2);
        m_list->setFiles(files);
    }
}
