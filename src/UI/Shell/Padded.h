#pragma once

#include <QMargins>
#include <QVBoxLayout>
#include <QWidget>

/// `content` inside a plain holder with `margins` around it, so the padding counts in the size the layout
/// gives it (a self-painting label's size hint leaves its own margins out). The holder takes `content`.
/// GUI thread.
inline QWidget *padded(QWidget *content, const QMargins &margins, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    content->setParent(holder);
    layout->addWidget(content);
    return holder;
}
