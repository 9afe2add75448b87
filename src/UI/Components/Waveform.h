#pragma once

#include <QColor>
#include <QFuture>
#include <QList>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <optional>

class WaveformCache;

/// A file's loudness as a row of thin pills centred on a line, the ones before `progress` in the ember
/// colour. The levels come from the cache: at once when stored, otherwise loaded while the view is shown (a
/// result is applied only while its file is current; the load is dropped when the view hides or the file
/// changes). Until then, or when the file has none, the bars are flat. GUI thread; the cache (not owned)
/// must outlive the view.
class Waveform final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumBars = 120;

    struct Bar {
        QRectF rect;
        bool played = false;
    };
    /// The bars for `levels` in a `size` box: at least 120, each 0.55 of its step wide (at least 1.5),
    /// 0.92 of the height per level (at least 3), centred vertically; played when its centre is at or before
    /// `progress` (never for NaN).
    static QList<Bar> bars(const QList<float> &levels, QSizeF size, double progress);

    Waveform(WaveformCache &cache, QUrl url, QWidget *parent = nullptr);
    ~Waveform() override;

    void setUrl(const QUrl &url);
    void setProgress(double progress);
    void setTint(const QColor &tint);
    const std::optional<QList<float>> &levels() const { return m_levels; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startLoad();
    void dropLoad();

    WaveformCache &m_cache;
    QUrl m_url;
    double m_progress = 0;
    QColor m_tint = QColor(255, 255, 255, 140);
    std::optional<QList<float>> m_levels;
    QFuture<std::optional<QList<float>>> m_future;
    quint64 m_generation = 0;
};

/// The picture of an audio file in a large preview: a dark gradient with the file's waveform, inset 32 on
/// the sides and top and 78 at the bottom. GUI thread.
class AudioBackdrop final : public QWidget {
    Q_OBJECT

public:
    AudioBackdrop(WaveformCache &cache, const QUrl &file, QWidget *parent = nullptr);
    Waveform *waveform() const { return m_waveform; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Waveform *m_waveform;
};
