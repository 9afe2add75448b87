/*
 * Wraps a `FileSlot` set up for videos and routes both ways of filling it, a drop and the chooser,
 * into the app model's slot video. The widget keeps no file of its own.
 */
#include "UI/Video/VideoSlot.h"

#include "UI/Components/FileSlot.h"

#include "App/AppModel.h"

#include <QHBoxLayout>

VideoSlot::VideoSlot(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoSlot"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(32, 0, 32, 0);
    FileSlot::Spec spec;
    spec.kind = FileKind::video;
    spec.label = QStringLiteral("Video");
    spec.emptyPrompt = QStringLiteral("Drop a video, or choose one");
    spec.chooseTitle = QStringLiteral("Choose video");
    // The callbacks capture the app model, not this widget; `pickVideo` is static and can also be
    // called without a slot.
    spec.onChoose = [&app] { pickVideo(app); };
    spec.onRemove = [] {};
    spec.onDrop = [&app](const QList<QUrl> &urls) { app.setSlotVideo(urls); };
    m_slot = new FileSlot(thumbnails, spec, this);
    m_slot->setMaximumWidth(780);
    row->addWidget(m_slot, 1);
}

void VideoSlot::pickVideo(AppModel &app)
{
    app.chooseOneFile(FileKind::video, QStringLiteral("Choose a video"), [&app](const QUrl &url) { app.setSlotVideo({url}); });
}
