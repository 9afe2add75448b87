/*
 * Wraps the caller's content factory in a row factory for `StripFrame`, which calls it once per
 * row variant, so each variant has its own content widget. An empty factory gives an empty row.
 */
#include "UI/Strips/StripContainer.h"

#include "UI/Strips/StripRow.h"

#include <QHBoxLayout>

namespace {

pv::Factory containerRow(const pv::Factory &content)
{
    return [content](QWidget *parent) {
        auto *row = new QWidget(parent);
        row->setObjectName(QStringLiteral("stripContainer.row"));
        QHBoxLayout *layout = makeStripRow(row);
        if (content)
            layout->addWidget(content(row), 1);
        return row;
    };
}

} // namespace

StripContainer::StripContainer(const pv::Factory &content, QWidget *parent) : StripFrame(containerRow(content), parent)
{
    setObjectName(QStringLiteral("stripContainer"));
}
