#include "UI/Components/MediaBackendWarmup.h"

#include <QList>
#include <QMediaFormat>

MediaBackendWarmup::MediaBackendWarmup()
    : m_thread([] {
          // Asking which formats can be read starts the framework and lists its plug-ins; nothing else is
          // kept.
          QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
      })
{
}

MediaBackendWarmup::~MediaBackendWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}
