/*
 * Starts upscale batches through the base class and makes a separate before-and-after comparison
 * on its own background lane. m_comparing and m_comparison together let one comparison through per
 * batch, and start() resets both.
 */
#include "App/AI/UpscaleModel.h"

#include "App/AI/AiLogging.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"
#include "Tools/AI/Upscale/UpscaleJob.h"
#include "Tools/AI/Upscale/Upscaler.h"
#include "Tools/Images/ImageEncoder.h"

UpscaleModel::UpscaleModel(QObject *parent) : UpscaleModel(OutputPolicy(), parent) {}

UpscaleModel::UpscaleModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent), m_comparisonWork(BackgroundWork::Lane::lengthy, this)
{
}

void UpscaleModel::setOptions(const UpscaleOptions &options)
{
    storeOptions(m_options, options);
}

void UpscaleModel::setHelperPrograms(HelperPrograms programs)
{
    // Jobs and comparisons take a copy when they start, so a change affects only later ones.
    m_programs = std::move(programs);
}

void UpscaleModel::start(const QList<FileItem> &files)
{
    m_comparisonWork.invalidate();
    // Cleared by hand, as the dropped run's callbacks can't be counted on to do it; left true, it
    // would block prepareComparison for the new batch.
    m_comparing = false;
    setComparison(std::nullopt);
    // Kept apart from the options, which may change after the batch has started.
    if (storeIfChanged(m_resultFactor, std::optional<UpscaleFactor>(m_options.factor)))
        Q_EMIT resultFactorChanged();
    startEach<UpscaleJob>(files, m_options, m_programs);
}

void UpscaleModel::prepareComparison(const QUrl &originalURL, int factor)
{
    if (m_comparison || m_comparing)
        return;
    m_comparing = true;
    m_comparisonWork.run<std::optional<UpscaleComparison>>(
        [originalURL, factor, programs = m_programs](const CancelToken &cancel) -> std::optional<UpscaleComparison> {
            const QImage original = ImageEncoder::uprightImage(originalURL);
            // An unreadable image ends as an empty result, not an error. The flag is cleared and
            // no comparison is stored, so a later call may try again.
            if (original.isNull())
                return std::nullopt;
            const Upscaler::Comparison crops = Upscaler::comparisonCrop(original, factor, programs, cancel);
            return UpscaleComparison{crops.before, crops.after};
        },
        [this](std::optional<UpscaleComparison> comparison) {
            m_comparing = false;
            setComparison(std::move(comparison));
        },
        [this](std::exception_ptr error) {
            m_comparing = false;
            qCInfo(lcAiTools).noquote() << "No upscale comparison:" << Error::describe(error);
        });
}

void UpscaleModel::setComparison(std::optional<UpscaleComparison> comparison)
{
    if (storeIfChanged(m_comparison, std::move(comparison)))
        Q_EMIT comparisonChanged();
}
