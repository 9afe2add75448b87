#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/AI/Upscale/UpscaleOptions.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

/// Before-and-after crops of the same detailed region of an upscaled photo, of equal pixel size. Equal when
/// both images are equal.
struct UpscaleComparison {
    QImage before;
    QImage after;

    bool operator==(const UpscaleComparison &) const = default;
};

/// The upscale tool: its options and batch runner, one `UpscaleJob` per photo, and a before-and-after
/// comparison of the last single upscaled photo, made once per batch on the pool. GUI thread; owns its
/// runner.
class UpscaleModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(UpscaleOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit UpscaleModel(QObject *parent = nullptr);
    UpscaleModel(const OutputPolicy &outputs, QObject *parent);

    const UpscaleOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const UpscaleOptions &options);
    /// Where the upscaler program is found.
    void setHelperPrograms(HelperPrograms programs);

    /// The comparison of the last batch; none until `prepareComparison` made it.
    const std::optional<UpscaleComparison> &comparison() const { return m_comparison; }
    /// The factor of the last started batch.
    std::optional<UpscaleFactor> resultFactor() const { return m_resultFactor; }

    /// Forgets the comparison, remembers the factor, and hands one job per file, in file order, to the
    /// runner (an empty list starts an empty batch); the runner ignores it while a batch runs.
    void start(const QList<FileItem> &files);
    /// Makes the comparison of the photo at `originalURL` at `factor` (2 or 4) on the pool, once per batch:
    /// nothing when one exists or is being made. A failure leaves none and shows nothing (it is logged).
    void prepareComparison(const QUrl &originalURL, int factor);

Q_SIGNALS:
    void comparisonChanged();
    void resultFactorChanged();

private:
    void setComparison(std::optional<UpscaleComparison> comparison);

    UpscaleOptions m_options;
    HelperPrograms m_programs;
    std::optional<UpscaleComparison> m_comparison;
    std::optional<UpscaleFactor> m_resultFactor;
    bool m_comparing = false;
    BackgroundWork m_comparisonWork;
};
