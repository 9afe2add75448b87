/*
 * Configures the shared job stage for hiding faces and number plates: its prompt texts, the size
 * estimate, the follow-up tools and the widget shown for a finished file. The constructor builds
 * this once and hands it to the base class, which is given the model as its runner.
 */
#include "UI/AI/BlurFacesStage.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/CompareSlider.h"
#include "UI/Stage/ResultHero.h"

#include "App/AI/BlurFacesModel.h"
#include "Model/ToolIds.h"

#include <QVBoxLayout>

namespace {

JobStage::Spec spec(const ToolStageInputs &inputs)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos or video to blur faces & plates");
    spec.formats = QStringLiteral("JPEG · PNG · HEIC · MP4 · MOV");
    spec.workingTitle = QStringLiteral("Finding faces and plates");
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageStripMetadata, ToolIds::imageCompress};
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    // The result builder outlives this call, so it captures the services by value and the context
    // by reference, never `inputs` itself. The context must therefore live as long as the stage.
    StageContext &context = inputs.context;
    const StageServices services = inputs.services;
    spec.result = [services, &context](const FileResult &result, const FileItem &source, const QList<Tool> &tools,
                                       QWidget *parent) -> QWidget * {
        const auto keepGoing = [&context, result](const Tool &tool) { context.keepGoing(tool, result.outputURL); };
        // Only images get the before and after comparison; every other kind falls through to the
        // byte sizes below.
        if (source.kind == FileKind::image) {
            CompareResult::Spec compare;
            compare.source = source;
            compare.output = result;
            compare.headline = QStringLiteral("Faces and plates hidden");
            compare.keepGoing = tools;
            compare.onKeepGoing = keepGoing;
            return new CompareResult(services, compare, parent);
        }
        ResultHero::Spec hero;
        hero.beforeBytes = source.byteSize;
        hero.afterBytes = result.outputBytes;
        hero.output = result;
        hero.source = source;
        hero.keepGoing = tools;
        hero.onKeepGoing = keepGoing;
        // The box exists to give the hero its bottom margin of 32.
        auto *box = new QWidget(parent);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 32);
        layout->addWidget(new ResultHero(services, hero, box));
        return box;
    };
    return spec;
}

} // namespace

BlurFacesStage::BlurFacesStage(const ToolStageInputs &inputs, BlurFacesModel &blurFaces, QWidget *parent)
    : JobToolStage(inputs, blurFaces, spec(inputs), parent)
{
    setObjectName(QStringLiteral("blurFacesStage"));
}
