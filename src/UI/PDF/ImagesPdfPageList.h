#pragma once

#include <QWidget>

class AppModel;
class ThumbnailCache;
class QVBoxLayout;

namespace pv {
class Label;
}

/// The images-to-PDF page list: "One page each, top to bottom" and "<n> images become one PDF", then one
/// row per listed file in list order, each with a remove button, and the "Add more…" row that opens the
/// Open panel. It follows the list. GUI thread; the model and the cache outlive it.
class ImagesPdfPageList final : public QWidget {
    Q_OBJECT

public:
    ImagesPdfPageList(AppModel &app, ThumbnailCache &thumbnails, QWidget *parent = nullptr);

private:
    void refresh();

    AppModel &m_app;
    ThumbnailCache &m_thumbnails;
    pv::Label *m_count;
    QWidget *m_card;
    QVBoxLayout *m_rows;
};
