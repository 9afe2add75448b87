/*
 * Fills a menu with one action per sort case and opens it under the button. The base class gets an
 * empty action, because the click is connected to popUp here.
 */
#include "UI/Shell/SortButton.h"

#include "UI/Shell/ShellContext.h"

#include "App/FileSort.h"

#include <QMenu>

SortButton::SortButton(ShellContext &context, QWidget *parent)
    : CapsuleButton(QStringLiteral("Sort"), QStringLiteral("line.3.horizontal.decrease"), {}, parent),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("sortButton"));
    setToolTip(QStringLiteral("Sort the files"));
    m_menu->setObjectName(QStringLiteral("sortButton.menu"));
    for (const FileSort sort : FileSorts::allCases())
        m_menu->addAction(FileSorts::toString(sort), this, [&context, sort] { context.sortFiles(sort); });
    connect(this, &QAbstractButton::clicked, this, &SortButton::popUp);
}

void SortButton::popUp()
{
    // The 4 pixels are a gap under the button; popup() returns at once, without waiting for a
    // pick.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}
