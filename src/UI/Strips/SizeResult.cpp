/*
 * Shows a predicted output size by placing a size gauge in a labelled group. The files are reduced
 * to one byte total, and the gauge is given no limit, so it never warns.
 */
#include "UI/Strips/SizeResult.h"

#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripGroup.h"

#include <QVBoxLayout>

#include <limits>

qint64 SizeResult::originalBytes(const QList<FileItem> &files)
{
    qint64 sum = 0;
    for (const FileItem &file : files) {
        const qint64 size = std::max<qint64>(0, file.byteSize);
        // Tested before adding, because signed overflow is undefined; a sum that would pass the
        // maximum stays there.
        sum = size > std::numeric_limits<qint64>::max() - sum ? std::numeric_limits<qint64>::max() : sum + size;
    }
    return sum;
}

SizeResult::SizeResult(const QList<FileItem> &files, std::optional<qint64> estimate, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sizeResult"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory captures the constructor's parameters by reference, so it must not run after the
    // constructor returns.
    layout->addWidget(new StripGroup(QStringLiteral("Result"), [&](QWidget *groupParent) {
        m_gauge = new SizeGauge({estimate, std::nullopt, originalBytes(files), std::nullopt}, gaugeWidth, groupParent);
        return m_gauge;
    }, this));
}

void SizeResult::setValues(const QList<FileItem> &files, std::optional<qint64> estimate)
{
    m_gauge->setValues({estimate, std::nullopt, originalBytes(files), std::nullopt});
}
