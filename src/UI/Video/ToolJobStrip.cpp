/*
 * Hosts a `JobStrip` and keeps its main button and working detail current. `main` is evaluated
 * once to fill the spec before the strip is built, and again on each change that
 * `VideoParts::follow` reports.
 */
#include "UI/Video/ToolJobStrip.h"

#include "UI/Video/VideoParts.h"

#include "App/ToolModels/BatchToolModel.h"

#include <QVBoxLayout>

ToolJobStrip::ToolJobStrip(StripContext &context, AppModel &app, BatchToolModel &model, JobStrip::Spec spec,
                           std::function<Main()> main, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Main first = main();
    spec.mainTitle = first.title;
    spec.isEnabled = first.isEnabled;
    spec.workingDetail = first.workingDetail;
    spec.cancel = [&model] { model.cancel(); };
    m_strip = new JobStrip(context, model.runner(), std::move(spec), this);
    layout->addWidget(m_strip);
    // `follow` calls this closure once before it returns, so `m_strip` must already be set here.
    VideoParts::follow(this, app, model, [this, main] {
        const Main now = main();
        m_strip->setMain(now.title, now.isEnabled);
        m_strip->setWorkingDetail(now.workingDetail);
    });
}
