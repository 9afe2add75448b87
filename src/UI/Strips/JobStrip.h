#pragma once

#include "UI/Strips/StripTexts.h"

#include "DesignSystem/Kit/Factory.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class JobRunner;
class StripContext;

namespace pv {
class SwapHost;
}

/// The bottom strip of a tool that runs its work on a `JobRunner`. It shows one face picked by the runner
/// (`StripTexts::face`): idle (the tool's controls and the start button, Ctrl+Return), working (the
/// percentage and Cancel, Ctrl+.), batch running (`BatchRunningStrip`) or batch done (`BatchDoneStrip`). A face
/// is rebuilt only when the face changes. GUI thread; the context and the runner must outlive the strip.
class JobStrip final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        QString mainTitle;
        bool isEnabled = true;
        /// Trailing text beside the progress of the working face.
        std::optional<QString> workingDetail;
        std::function<void()> start;
        /// Cancel of the working face and "Cancel batch" of the running batch.
        std::function<void()> cancel;
        pv::Factory leading;
        pv::Factory result;
        /// The Options panel of the idle face; absent: no Options button.
        std::optional<pv::Factory> options;
    };

    JobStrip(StripContext &context, JobRunner *runner, Spec spec, QWidget *parent = nullptr);

    /// Follows the tool's model: the idle face's main button takes the new title and enabled state in place.
    void setMain(const QString &title, bool isEnabled);
    /// Follows the tool's model: the text the working face shows beside the progress when it is next built.
    void setWorkingDetail(const std::optional<QString> &detail) { m_spec.workingDetail = detail; }
    const Spec &spec() const { return m_spec; }

    StripTexts::Face face() const { return m_face; }
    /// The strip of the face shown now.
    QWidget *currentFace() const;

private:
    void refresh();

    StripContext &m_context;
    QPointer<JobRunner> m_runner;
    Spec m_spec;
    pv::SwapHost *m_host;
    StripTexts::Face m_face = StripTexts::Face::idle;
};
