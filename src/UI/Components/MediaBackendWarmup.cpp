#include "UI/Components/MediaBackendWarmup.h"

#include <QList>
#include <QMediaFormat>
#include <QVideoSink>

MediaBackendWarmup::MediaBackendWarmup()
    : m_thread([] {
          // Asking which formats can be read starts the framework and lists its plug-ins; a picture sink
          // made and dropped loads the modules every preview's sink is made of. Nothing else is kept.
          QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
          { QVideoSink sink; }
      })
{
}

MediaBackendWarmup::~MediaBackendWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}
