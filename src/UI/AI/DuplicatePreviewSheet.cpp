/*
 * Lays out a window-modal dialog for one photo: picture, name, facts and a closing button in one
 * centred column. It keeps its own copy of the file, so the caller's may go away.
 */
#include "UI/AI/DuplicatePreviewSheet.h"

#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Kit/Label.h"

#include <QPushButton>
#include <QVBoxLayout>

DuplicatePreviewSheet::DuplicatePreviewSheet(ThumbnailCache &thumbnails, const FileItem &file, QWidget *parent)
    : QDialog(parent), m_file(file)
{
    setObjectName(QStringLiteral("duplicatePreviewSheet"));
    setWindowTitle(file.displayName());
    setWindowModality(Qt::WindowModal);
    // The width less the two margins of 32 leaves 600 - 64 = 536 for the content, which is the
    // picture's width.
    setFixedWidth(600);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    auto *picture = new MediaThumbnail(thumbnails, {file.url, file.kind, 10, MediaThumbnail::ContentMode::fit, Qt::AlignCenter, 320}, this);
    picture->setObjectName(QStringLiteral("duplicatePreviewSheet.picture"));
    picture->setFixedSize(536, 402);
    picture->setAccessibleName(file.displayName());
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *name = new pv::Label(file.displayName(), pv::TypeToken::bodyEmphasis, this);
    name->setObjectName(QStringLiteral("duplicatePreviewSheet.name"));
    name->setElide(Qt::ElideMiddle);
    name->setAlignment(Qt::AlignHCenter);
    // The name's own width is ignored, so a long one is given the column's width and elided
    // instead of asking for more room.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(name);
    auto *facts = new pv::Label(file.metadataLine(), pv::TypeToken::secondary, this);
    facts->setObjectName(QStringLiteral("duplicatePreviewSheet.facts"));
    facts->setAlignment(Qt::AlignHCenter);
    column->addWidget(facts, 0, Qt::AlignHCenter);
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("duplicatePreviewSheet.done"));
    done->setProperty("pvKind", QStringLiteral("prominent"));
    // As the default button it is pressed by Return; accept then closes the dialog.
    done->setDefault(true);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignHCenter);
}
