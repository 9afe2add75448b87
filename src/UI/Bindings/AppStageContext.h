#pragma once

#include "UI/Stage/StageContext.h"

class AppModel;

/// The stages' view of the application model. GUI thread; the model must outlive it.
class AppStageContext final : public StageContext {
    Q_OBJECT

public:
    explicit AppStageContext(AppModel &model, QObject *parent = nullptr);

    QList<FileItem> files() const override;
    bool hasAcceptableDrag() const override;
    bool isAnyRunActive() const override;
    void presentOpenPanel() override;
    void clearFiles() override;
    void removeFiles(const QList<QUuid> &ids) override;
    void keepGoing(const Tool &tool, const QUrl &file) override;

private:
    AppModel &m_model;
};
