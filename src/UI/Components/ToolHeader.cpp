/*
 * Lays out the symbol beside a column of two labels, all made once in the constructor. The widget
 * keeps no reference to the tool and has no setter, so showing another tool takes a new header.
 */
#include "UI/Components/ToolHeader.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ToolHeader::ToolHeader(const Tool &tool, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *icon = new pv::SymbolView(tool.symbol, 22, Palette::secondaryLabel, this);
    icon->setObjectName(QStringLiteral("toolHeader.icon"));
    icon->setFixedSize(28, 28);
    icon->setAccessibleName(QString()); // decoration: the name beside it says it all
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new pv::Label(tool.name, pv::TypeToken::title, this);
    name->setObjectName(QStringLiteral("toolHeader.name"));
    texts->addWidget(name);
    auto *summary = new pv::Label(tool.summary, pv::TypeToken::secondary, this);
    summary->setObjectName(QStringLiteral("toolHeader.summary"));
    summary->setMaxLines(0);
    texts->addWidget(summary);
    // The stretch gives the texts all the width the icon leaves, so the summary wraps at the
    // panel's edge and not earlier.
    row->addLayout(texts, 1);
}
