#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/FileItem.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppModel;
class CaptionEditor;
class QUndoStack;
class SubtitlePreview;
class SubtitlesModel;
namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The subtitle editor over the first listed clip: the playing preview on the left and the caption column
/// on the right, whose card follows the transcription (getting ready, listening with its percentage, stopped,
/// failed, no speech) until the caption editor takes over. It prepares each new first clip on the model,
/// transcribes again when the spoken language changes, offers Ctrl+Z / Ctrl+Shift+Z over the captions, and
/// commits a caption still being typed when the window closes or hides or the editor goes. GUI thread; the
/// models, the undo stack and the services outlive it.
class SubtitlesEditor final : public QWidget {
    Q_OBJECT

public:
    SubtitlesEditor(AppModel &app, SubtitlesModel &subtitles, QUndoStack &undo, StageServices services,
                    QWidget *parent = nullptr);
    ~SubtitlesEditor() override;

    SubtitlePreview *preview() const;
    CaptionEditor *captionEditor() const;
    /// "Subtitles are made one clip at a time, using <name>. Remove it to pick another."
    static QString oneClipNote(const FileItem &file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<FileItem> file() const;
    void refreshFile();
    void refreshArea();
    void refreshPreview();
    QWidget *statusCard(QWidget *parent, const QString &symbol, bool spinner, const QString &title,
                        const QString &detail, const QString &button, std::function<void()> action);

    AppModel &m_app;
    SubtitlesModel &m_subs;
    QUndoStack &m_undo;
    StageServices m_services;
    pv::SwapHost *m_note;
    pv::SwapHost *m_previewHost;
    pv::SwapHost *m_area;
    pv::Label *m_summary;
    QPointer<QWidget> m_watchedWindow;
    std::optional<QUuid> m_prepared;
    QString m_language;
};
