#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QWidget>

#include <functional>
#include <optional>

class AccentProgressBar;
class MediaThumbnail;
class RemoveButton;
class ThumbnailCache;

namespace pv {
class Animator;
class Label;
class SymbolView;
} // namespace pv

/// One row of a file list: the thumbnail, name and description, and at the trailing end what the file's job
/// state calls for (before a run the estimate and, with `onRemove`, a remove button; the time left while it
/// runs, with a progress bar under the row; the output size when done; the message when it failed). It never
/// changes the caller's data itself. GUI thread; the thumbnail cache (not owned) must outlive the row.
class FileRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int lineHeight = 48;
    static constexpr int messageWidth = 220;

    struct Spec {
        FileItem file;
        std::optional<JobState> state;       ///< none for a list that has not run
        std::optional<double> etaSeconds;    ///< shown while running
        std::optional<qint64> estimateBytes; ///< shown before a run
        std::function<void()> onRemove;      ///< absent: no remove button
    };

    FileRow(ThumbnailCache &cache, Spec spec, QWidget *parent = nullptr);

    /// Shows new inputs in place (hover and the thumbnail survive).
    void setSpec(Spec spec);
    const Spec &spec() const { return m_spec; }
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    void setHovering(bool hovering);

    Spec m_spec;
    bool m_hovering = false;
    double m_hoverFill = 0; // 0…1, animated
    pv::Animator *m_animator;
    MediaThumbnail *m_thumbnail;
    pv::Label *m_name;
    pv::Label *m_description;
    QWidget *m_trailing;
    pv::Label *m_estimate;
    RemoveButton *m_remove;
    pv::Label *m_timeLeft;
    pv::Label *m_outputSize;
    pv::SymbolView *m_doneMark;
    pv::SymbolView *m_failedMark;
    pv::Label *m_message;
    AccentProgressBar *m_progress;
};
