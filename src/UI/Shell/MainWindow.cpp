#include "UI/Shell/MainWindow.h"

#include <QWidget>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Pellovane"));
    setCentralWidget(new QWidget(this));
    resize(defaultWidth, defaultHeight);
}
