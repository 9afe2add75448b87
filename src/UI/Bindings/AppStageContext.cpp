/*
 * Answers the stages from the application model, sends their commands to it and passes its signals
 * on. List and fact changes share one gate, so a turn that brings both gives one filesChanged;
 * drag and run changes are passed on directly.
 */
#include "UI/Bindings/AppStageContext.h"

#include "App/AppModel.h"
#include "DesignSystem/Kit/UpdateGate.h"

#include <QSet>

AppStageContext::AppStageContext(AppModel &model, QObject *parent) : StageContext(parent), m_model(model)
{
    // Heard once per turn of the event loop, after the event that brought the files (see AppShellContext).
    auto *files = new pv::UpdateGate([this] { Q_EMIT filesChanged(); }, this);
    connect(&model, &AppModel::filesChanged, files, &pv::UpdateGate::request);
    connect(&model, &AppModel::fileUpdated, files, &pv::UpdateGate::request);
    connect(&model, &AppModel::dragChanged, this, &StageContext::dragChanged);
    connect(&model, &AppModel::isAnyRunActiveChanged, this, &StageContext::runActivityChanged);
}

QList<FileItem> AppStageContext::files() const
{
    return m_model.files();
}

bool AppStageContext::hasAcceptableDrag() const
{
    // Without a drag the first test already gives false, so the second doesn't read an absent one.
    return m_model.drag() && m_model.drag()->hasAcceptable();
}

bool AppStageContext::isAnyRunActive() const
{
    return m_model.isAnyRunActive();
}

void AppStageContext::presentOpenPanel()
{
    m_model.presentOpenPanel();
}

void AppStageContext::clearFiles()
{
    m_model.clearFiles();
}

void AppStageContext::removeFiles(const QList<QUuid> &ids)
{
    // The model takes a set, so an id listed twice counts once.
    m_model.removeFiles(QSet<QUuid>(ids.begin(), ids.end()));
}

void AppStageContext::keepGoing(const Tool &tool, const QUrl &file)
{
    m_model.keepGoing(tool, FileResult{file, 0});
}
