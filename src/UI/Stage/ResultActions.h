#pragma once

#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/Button.h"
#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QMenu;

/// A result button: a symbol and a title, 42 px high; the primary one is white, the others glass.
/// A click runs `action` once. GUI thread.
class ResultAction final : public pv::Button {
    Q_OBJECT

public:
    ResultAction(const QString &title, const QString &symbol, bool primary, std::function<void()> action,
                 QWidget *parent = nullptr);
    const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_symbol;
    bool m_primary;
};

/// "Share": a menu of "Copy" (the file to the clipboard) and, when the desktop has a mail program,
/// "Send by email…" with the file attached. GUI thread; the desktop outlives the button.
class ShareResultButton final : public QWidget {
    Q_OBJECT

public:
    ShareResultButton(pv::Desktop &desktop, const QUrl &url, QWidget *parent = nullptr);
    /// The menu the button opens (built afresh each time, so a mail program installed meanwhile shows).
    QMenu *buildMenu();

private:
    pv::Desktop &m_desktop;
    QUrl m_url;
    ResultAction *m_button;
};

/// The drag-out tile of a result: thumbnails of the output over its source, the output's name, a hint (not
/// for a folder, which no chat or mail takes whole) and a grip. Dragging it past the platform's drag distance hands the output file to the desktop's drag.
/// GUI thread; the services outlive the tile.
class DragOutFile final : public QWidget {
    Q_OBJECT

public:
    static constexpr int tileWidth = 400;

    DragOutFile(StageServices services, FileResult result, FileItem source, QWidget *parent = nullptr);
    const FileResult &result() const { return m_result; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    StageServices m_services;
    FileResult m_result;
    QPoint m_pressAt;
    bool m_pressed = false;
};
