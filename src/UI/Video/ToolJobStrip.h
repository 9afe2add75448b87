#pragma once

#include "UI/Strips/JobStrip.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class BatchToolModel;
class StripContext;

/// What every video strip built on the job strip shares: the job strip over the tool model's runner, whose
/// main button title, enabled state and working detail follow the working files and the options as they
/// change. A subclass gives the controls, the figure, the options panel and the start. GUI thread; the models
/// and the context outlive the strip.
class ToolJobStrip : public QWidget {
    Q_OBJECT

public:
    /// What the strip reads of the models on every change.
    struct Main {
        QString title;
        bool isEnabled = true;
        std::optional<QString> workingDetail;
    };

    JobStrip *jobStrip() const { return m_strip; }

protected:
    /// `spec` brings the leading controls, the figure, the options and the start; its title, enabled state
    /// and detail come from `main`. Cancel is the model's.
    ToolJobStrip(StripContext &context, AppModel &app, BatchToolModel &model, JobStrip::Spec spec,
                 std::function<Main()> main, QWidget *parent);

private:
    JobStrip *m_strip;
};
