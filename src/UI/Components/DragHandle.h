#pragma once

#include <QUrl>
#include <QWidget>

class QMimeData;

/// "Drag out": a small tinted label that drags one file (its URL only) into other applications. GUI thread.
class DragHandle final : public QWidget {
    Q_OBJECT

public:
    explicit DragHandle(QUrl file, QWidget *parent = nullptr);

    /// What the drag carries (the caller owns it): the file's URL and nothing else.
    static QMimeData *mimeData(const QUrl &file);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QUrl m_file;
    QPoint m_pressPosition;
    bool m_pressed = false;
};
