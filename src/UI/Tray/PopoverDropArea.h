#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

/// The popover's drop area: "Drop files here", a rounded well that turns ember while local files are dragged
/// over it. Only drags carrying local files are taken; a drop hands its URLs on (the model keeps only the
/// openable files among them). One accessibility element. GUI thread.
class PopoverDropArea final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 118;

    explicit PopoverDropArea(QWidget *parent = nullptr);

    bool isTargeted() const { return m_targeted; }

Q_SIGNALS:
    void dropped(const QList<QUrl> &urls);
    void targetedChanged(bool targeted);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setTargeted(bool targeted);

    bool m_targeted = false;
};
