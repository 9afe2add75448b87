#pragma once

#include <QMainWindow>

/// The application's one main window. Later screens fill its central area.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1240;
    static constexpr int defaultHeight = 780;

    explicit MainWindow(QWidget *parent = nullptr);
};
