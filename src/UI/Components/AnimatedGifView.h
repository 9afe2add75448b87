#pragma once

#include <QMovie>
#include <QUrl>
#include <QWidget>

#include <memory>

/// An animated GIF, playing, aspect-fit and centred. It reloads only when its URL changes, and shows nothing
/// for a file over 50 MB. GUI thread.
class AnimatedGifView final : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 maximumBytes = 50LL * 1000 * 1000;

    explicit AnimatedGifView(const QUrl &url = {}, QWidget *parent = nullptr);

    void setUrl(const QUrl &url);
    /// The playing movie, or null when nothing is shown.
    const QMovie *movie() const { return m_movie.get(); }

    QSize sizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
    std::unique_ptr<QMovie> m_movie;
};
