/*
 * Draws a compact clickable capsule for one file, along with the details card it opens. The pill
 * fills its labels once, at construction, and keeps a copy of the file for the card, so showing
 * another file takes a new pill. Clicks on the icon, the name or the detail all land on the pill
 * itself, which opens the card or dismisses the one still open. Pictures come from the shared
 * thumbnail cache, requested larger than they are shown.
 */
#include "UI/Stage/FilePill.h"

#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/Format.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isDocumentLike(const FileItem &file) { return file.kind == FileKind::pdf || file.kind == FileKind::document; }

} // namespace

// --- Thumb ---------------------------------------------------------------------------------------------------

double Thumb::requestSize(int size, std::optional<int> width) { return std::max(2.0 * width.value_or(size), 64.0); }

// The fixed size is set first, so rect() already has its final value when the picture is placed,
// and no layout is needed. The request is twice the width but at least 64: a 24 px square asks for
// 64, a width of 40 for 80.
Thumb::Thumb(ThumbnailCache &thumbnails, const FileItem &file, int size, std::optional<int> width, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("thumb"));
    setFixedSize(width.value_or(size), size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *image = new MediaThumbnail(thumbnails,
                                     {file.url, file.kind, 0, MediaThumbnail::ContentMode::fill, Qt::AlignCenter,
                                      requestSize(size, width)},
                                     this);
    image->setGeometry(rect());
}

// --- FileInfoPopover -----------------------------------------------------------------------------------------

QString FileInfoPopover::folderText(const FileItem &file)
{
    // toLocalFile decodes the URL and absolutePath drops the file name, so a.pdf in
    // "/home/My%20Files" gives "/home/My Files".
    return QFileInfo(file.url.toLocalFile()).absolutePath();
}

FileInfoPopover::FileInfoPopover(pv::Desktop &desktop, const FileItem &file, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fileInfoPopover"));
    setFixedWidth(280);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *name = new pv::Label(file.displayName(), pv::TypeToken::bodyStrong, this);
    name->setObjectName(QStringLiteral("fileInfoPopover.name"));
    name->setMaxLines(2);
    column->addWidget(name);
    auto *facts = new pv::Label(file.metadataLine(), pv::TypeToken::caption, this);
    facts->setObjectName(QStringLiteral("fileInfoPopover.facts"));
    facts->setMonoDigits(true);
    column->addWidget(facts);
    auto *folder = new pv::Label(folderText(file), pv::TypeToken::caption, this);
    folder->setObjectName(QStringLiteral("fileInfoPopover.folder"));
    // A long path must not widen the 280 px card: the Ignored policy keeps the label's size hint
    // out of the layout, the middle is elided, and the tooltip holds the whole path.
    folder->setElide(Qt::ElideMiddle);
    folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pv::setPlainToolTip(folder, folderText(file));
    column->addWidget(folder);
    column->addSpacing(4);
    auto *reveal = new QPushButton(QStringLiteral("Reveal in Files"), this);
    reveal->setObjectName(QStringLiteral("fileInfoPopover.reveal"));
    // Copied for the lambda, because `file` refers to the caller's object and may be gone by the
    // time of a click. The desktop is captured by reference and has to outlive the button.
    const QUrl url = file.url;
    connect(reveal, &QPushButton::clicked, this, [&desktop, url] { desktop.reveal({url}); });
    column->addWidget(reveal, 0, Qt::AlignLeft);
}

void FileInfoPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    pv::paintGlass(painter, this, rect(), pv::GlassSpec{pv::GlassSpec::Shape::rounded, 14, true, true});
}

// --- FilePill ------------------------------------------------------------------------------------------------

QString FilePill::detail(const FileItem &file)
{
    // A known page count wins over size and resolution: 1 gives "· 1 page", 12 gives "· 12 pages".
    // Otherwise the byte size comes first, and the resolution follows only when known.
    if (file.pageCount)
        return *file.pageCount == 1 ? QStringLiteral("· 1 page") : QStringLiteral("· %1 pages").arg(*file.pageCount);
    QString text = QStringLiteral("· ") + Format::bytes(file.byteSize);
    if (file.pixelSize)
        text += QStringLiteral(" · ") + Format::resolution(*file.pixelSize);
    return text;
}

FilePill::FilePill(StageServices services, const FileItem &file, QWidget *parent)
    : QAbstractButton(parent), m_services(services), m_file(file)
{
    setObjectName(QStringLiteral("filePill"));
    setFixedHeight(32);
    setCursor(Qt::PointingHandCursor);
    pv::setPlainToolTip(this, QStringLiteral("File details"));
    setAccessibleName(file.displayName() + QStringLiteral(", ") + detail(file));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 14, 0);
    row->setSpacing(8);
    if (isDocumentLike(file)) {
        auto *icon = new pv::SymbolView(QStringLiteral("doc.text"), 14, Palette::fg, this);
        icon->setObjectName(QStringLiteral("filePill.document"));
        icon->setFixedSize(24, 24);
        row->addWidget(icon);
    } else {
        auto *thumb = new Thumb(services.thumbnails, file, 24, std::nullopt, this);
        // Half of the 24 px side, which turns the square into a circle. The lookup relies on Thumb
        // creating its MediaThumbnail in its constructor.
        thumb->findChild<MediaThumbnail *>()->setCornerRadius(12);
        row->addWidget(thumb);
    }
    auto *name = new pv::Label(file.displayName(), pv::TypeToken::smallStrong, this);
    name->setObjectName(QStringLiteral("filePill.name"));
    name->setElide(Qt::ElideMiddle);
    name->setColor(Palette::fg);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setMinimumWidth(40);
    row->addWidget(name, 1);
    auto *detailLabel = new pv::Label(detail(file), pv::TypeToken::small, this);
    detailLabel->setObjectName(QStringLiteral("filePill.detail"));
    detailLabel->setColor(Palette::fg2);
    // Shrinks before the name does: a lower minimum and no stretch.
    detailLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    detailLabel->setMinimumWidth(0);
    row->addWidget(detailLabel, 0);
    // Runs after the whole row is built, since it reaches only children that exist now, nested
    // ones included. Without it the labels and icon would be the widgets under the mouse instead
    // of the button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, &FilePill::toggleInfo);
}

QSize FilePill::sizeHint() const { return {layout()->sizeHint().width(), 32}; }

void FilePill::toggleInfo()
{
    // The QPointer clears itself when the layer is destroyed, however it was closed, so a non-null
    // value means a popover still exists and this click should close it.
    if (m_popover) {
        m_popover->dismiss();
        return;
    }
    m_popover = pv::PopoverLayer::open(window(), new FileInfoPopover(m_services.desktop, m_file), this);
}

void FilePill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    pv::paintGlass(painter, this, rect(), pv::GlassSpec{pv::GlassSpec::Shape::capsule, 0, false, false});
}

// Limits clicks to the painted shape: the corners of the rectangle outside the capsule do not
// press the button.
bool FilePill::hitButton(const QPoint &pos) const { return pv::shape::capsule(rect()).contains(pos); }
