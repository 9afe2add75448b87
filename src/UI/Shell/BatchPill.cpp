/*
 * Turns a list of files into two short texts and shows them after a symbol in a capsule. The
 * constructor creates both labels empty and then goes through setFiles, as later updates do, so
 * the texts, the accessible name and the size hint change together. The two static functions work
 * from the list alone.
 */
#include "UI/Shell/BatchPill.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QHBoxLayout>

#include <algorithm>
#include <set>

QString BatchPill::label(const QList<FileItem> &files)
{
    // The set drops repeats: three PDFs leave one kind, a PDF and a video leave two, and an empty
    // list leaves none, which gives "0 files".
    std::set<FileKind> kinds;
    for (const FileItem &file : files)
        kinds.insert(file.kind);
    const int count = int(files.size());
    if (kinds.size() == 1)
        return FileKinds::label(*kinds.begin(), count);
    return QStringLiteral("%1 files").arg(count);
}

QString BatchPill::detail(const QList<FileItem> &files)
{
    // False for an empty list, which therefore shows a byte total instead of "0 pages".
    bool allPagesKnown = !files.isEmpty();
    qint64 pages = 0;
    qint64 bytes = 0;
    for (const FileItem &file : files) {
        // A negative size counts as zero, so it cannot lower the total.
        bytes += std::max<qint64>(file.byteSize, 0);
        // One file without a page count rules out the page total, but the loop goes on because the
        // byte total needs every file.
        if (file.kind != FileKind::pdf || !file.pageCount)
            allPagesKnown = false;
        else
            pages += *file.pageCount;
    }
    if (!allPagesKnown)
        return Format::bytes(bytes);
    return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
}

BatchPill::BatchPill(const QList<FileItem> &files, QWidget *parent) : CapsulePill(parent)
{
    setObjectName(QStringLiteral("batchPill"));
    QHBoxLayout *row = Capsule::addRow(this);
    row->addWidget(new pv::SymbolView(QStringLiteral("square.on.square"), 14, Palette::fg, this), 0, Qt::AlignVCenter);
    m_label = new pv::Label({}, pv::TypeToken::smallStrong, this);
    m_label->setObjectName(QStringLiteral("batchPill.label"));
    m_label->setColor(Palette::fg);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    m_detail = new pv::Label({}, pv::TypeToken::small, this);
    m_detail->setObjectName(QStringLiteral("batchPill.detail"));
    m_detail->setColor(Palette::fg2);
    m_detail->setMonoDigits(true);
    row->addWidget(m_detail, 0, Qt::AlignVCenter);
    setFiles(files);
}

void BatchPill::setFiles(const QList<FileItem> &files)
{
    const QString summary = label(files);
    const QString more = detail(files);
    m_label->setText(summary);
    m_detail->setText(QStringLiteral("· ") + more);
    setAccessibleName(summary + QStringLiteral(", ") + more);
    // The new texts may be wider or narrower, so the parent layout has to ask for the size hint
    // again.
    updateGeometry();
}
