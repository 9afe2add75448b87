/*
 * Sets up the job stage for enlarging photos and adds a before and after comparison to the result.
 * spec supplies the texts, the size estimate and the result builder that JobToolStage is
 * constructed with. When the runner's items or finished state change, prepareComparison asks the
 * model for a magnified detail, and the model's comparisonChanged then makes the result view swap
 * from the files to that detail.
 */
#include "UI/AI/UpscaleStage.h"

#include "UI/AI/AITexts.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/CompareSlider.h"

#include "App/AI/UpscaleModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Engine/JobRunner.h"
#include "Model/ToolIds.h"

#include <QVBoxLayout>

namespace {

// The factor held with the result wins; the chosen option is the fallback when there is none. The
// headline and the detail both use this, so they agree on the factor.
UpscaleFactor resultFactor(const UpscaleModel &upscale)
{
    return upscale.resultFactor().value_or(upscale.options().factor);
}

/// The finished photo's comparison, rebuilt when the magnified detail arrives.
QWidget *upscaleResult(StageServices services, StageContext &context, UpscaleModel &upscale, const FileResult &result,
                       const FileItem &source, const QList<Tool> &tools, QWidget *parent)
{
    auto *host = new pv::SwapHost(parent);
    host->setObjectName(QStringLiteral("upscaleStage.result"));
    // The lambda outlives this call, so the services, result, source and tools are copied into it.
    // The context and the model are held by reference and must outlive the host.
    const auto refresh = [host, services, &context, &upscale, result, source, tools] {
        const bool hasDetail = upscale.comparison().has_value();
        host->show(hasDetail ? QStringLiteral("detail") : QStringLiteral("files"), [&](QWidget *p) -> QWidget * {
            CompareResult::Spec compare;
            compare.source = source;
            compare.output = result;
            compare.headline = AITexts::upscaleHeadline(source, resultFactor(upscale));
            compare.keepGoing = tools;
            compare.onKeepGoing = [&context, result](const Tool &tool) { context.keepGoing(tool, result.outputURL); };
            if (const std::optional<UpscaleComparison> &detail = upscale.comparison())
                compare.images = CompareResult::Images{detail->before, detail->after};
            return new CompareResult(services, compare, p);
        });
    };
    // With the host as context, the connection ends when the result view is deleted.
    QObject::connect(&upscale, &UpscaleModel::comparisonChanged, host, refresh);
    refresh();
    return host;
}

JobStage::Spec spec(const ToolStageInputs &inputs, UpscaleModel &upscale)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos to enlarge");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF");
    spec.workingTitleOf = [&upscale] {
        return QStringLiteral("Enlarging ") + UpscaleFactors::title(upscale.options().factor);
    };
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::imageConvert};
    spec.estimate = [&upscale](const FileItem &file) -> std::optional<qint64> {
        return UpscaleStage::estimate(file, upscale.options().factor);
    };
    StageContext &context = inputs.context;
    const StageServices services = inputs.services;
    spec.result = [services, &context, &upscale](const FileResult &result, const FileItem &source,
                                                  const QList<Tool> &tools, QWidget *parent) -> QWidget * {
        return upscaleResult(services, context, upscale, result, source, tools, parent);
    };
    return spec;
}

} // namespace

UpscaleStage::UpscaleStage(const ToolStageInputs &inputs, UpscaleModel &upscale, QWidget *parent)
    : JobToolStage(inputs, upscale, spec(inputs, upscale), parent), m_upscale(upscale)
{
    setObjectName(QStringLiteral("upscaleStage"));
    // Either signal may be the one that completes the conditions, so both lead to the same check.
    // The direct call covers a batch that was already finished when the stage was made.
    connect(upscale.runner(), &JobRunner::itemsChanged, this, &UpscaleStage::prepareComparison);
    connect(upscale.runner(), &JobRunner::isFinishedChanged, this, &UpscaleStage::prepareComparison);
    prepareComparison();
}

qint64 UpscaleStage::estimate(const FileItem &file, UpscaleFactor factor)
{
    const int n = UpscaleFactors::rawValue(factor);
    // A photo of 1,000,000 bytes at factor 2 gives 1,000,000 × 2 × 2 × 0.6 = 2,400,000. The
    // product is formed in double, so the multiplication cannot overflow an integer.
    return static_cast<qint64>(static_cast<double>(file.byteSize) * n * n * 0.6);
}

void UpscaleStage::prepareComparison()
{
    // Only a single finished photo gets a magnified detail; the model makes it once per batch, on the pool.
    const QList<JobRunner::Item> &items = m_upscale.runner()->items();
    // The size test comes first because first() must not be called on an empty list.
    if (items.size() != 1 || !items.first().state.isDone())
        return;
    m_upscale.prepareComparison(items.first().source.url, UpscaleFactors::rawValue(resultFactor(m_upscale)));
}
