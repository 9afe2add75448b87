#include "UI/Video/MergeClipRow.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "App/AppModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

const QString MergeClipRow::mimeType = QStringLiteral("application/x-pellovane-file-id");

MergeClipRow::MergeClipRow(AppModel &app, ThumbnailCache &thumbnails, const FileItem &file, int position,
                           QWidget *parent)
    : QWidget(parent), m_app(app), m_file(file), m_position(position)
{
    setObjectName(QStringLiteral("mergeClipRow"));
    setAcceptDrops(true);
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    m_number = pv::formText({}, pv::TypeToken::secondary, QStringLiteral("mergeClipRow.position"), this);
    m_number->setMonoDigits(true);
    m_number->setMinimumWidth(16);
    row->addWidget(m_number);

    m_thumbnail = new MediaThumbnail(thumbnails, {file.url, FileKind::video, 6, MediaThumbnail::ContentMode::fill,
                                                  Qt::AlignCenter, thumbnailRequestSize},
                                     this);
    m_thumbnail->setFixedSize(thumbnailSize);
    row->addWidget(m_thumbnail);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = pv::formText({}, pv::TypeToken::bodyEmphasis, QStringLiteral("mergeClipRow.name"), this);
    m_name->setElide(Qt::ElideMiddle);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_name);
    m_facts = pv::formText({}, pv::TypeToken::secondary, QStringLiteral("mergeClipRow.facts"), this);
    m_facts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_facts);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    auto *grip = new pv::SymbolView(QStringLiteral("line.3.horizontal"), 14, Palette::tertiaryLabel, this);
    grip->setObjectName(QStringLiteral("mergeClipRow.grip"));
    pv::setPlainToolTip(grip, QStringLiteral("Drag to reorder"));
    row->addWidget(grip);
    auto *remove = new RemoveButton([this] { m_app.removeFile(m_file.id); }, this);
    remove->setObjectName(QStringLiteral("mergeClipRow.remove"));
    row->addWidget(remove);
    setFile(file, position);
}

void MergeClipRow::setFile(const FileItem &file, int position)
{
    // The list hands every row its file again whenever any file changes (another row arriving, a probe
    // result): a row whose file and place stay the same has nothing to redo or repaint.
    if (file == m_file && position == m_position && m_shown)
        return;
    m_shown = true;
    m_file = file;
    m_position = position;
    pv::setFormText(m_number, QString::number(position));
    pv::setFormText(m_name, file.displayName());
    pv::setPlainToolTip(m_name, file.displayName()); // a name is never markup
    pv::setFormText(m_facts, file.metadataLine());
    m_thumbnail->setUrl(file.url);
    setAccessibleName(QStringLiteral("%1. %2").arg(position).arg(file.displayName()));
    setAccessibleDescription(file.metadataLine());
    update();
}

QMimeData *MergeClipRow::mimeData(const QUuid &id)
{
    auto *data = new QMimeData;
    const QString text = id.toString(QUuid::WithoutBraces);
    data->setData(mimeType, text.toUtf8());
    data->setText(text);
    return data;
}

std::optional<QUuid> MergeClipRow::droppedId(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    QString text;
    if (data->hasFormat(mimeType))
        text = QString::fromUtf8(data->data(mimeType));
    else if (data->hasText())
        text = data->text().section(QLatin1Char('\n'), 0, 0);
    const QUuid id(text.trimmed());
    if (id.isNull())
        return std::nullopt;
    return id;
}

std::optional<QUuid> MergeClipRow::acceptableId(const QMimeData *data) const
{
    const std::optional<QUuid> id = droppedId(data);
    if (!id)
        return std::nullopt;
    const QList<FileItem> &files = m_app.files();
    const bool listed = std::any_of(files.cbegin(), files.cend(), [&](const FileItem &f) { return f.id == *id; });
    return listed ? id : std::nullopt;
}

void MergeClipRow::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

void MergeClipRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_position > 1)
        painter.fillRect(QRect(0, 0, width(), 1), pv::color(this, Palette::hair));
    if (m_targeted)
        painter.fillRect(QRect(0, 0, width(), 2), Palette::accent);
}

void MergeClipRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void MergeClipRow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->position().toPoint() - *m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed.reset();
        startDrag();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MergeClipRow::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed.reset();
    QWidget::mouseReleaseEvent(event);
}

QPixmap MergeClipRow::dragImage() const
{
    const QFont font = pv::font(pv::TypeToken::bodyEmphasis);
    const QFontMetrics metrics(font);
    const QString name = metrics.elidedText(m_file.displayName(), Qt::ElideMiddle, 260);
    const QSize size(8 + 56 + 8 + metrics.horizontalAdvance(name) + 8, 8 + 34 + 8);
    const qreal ratio = devicePixelRatioF();
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    MediaThumbnail::paintTile(painter, this, QRect(8, 8, 56, 34), FileKind::video, m_thumbnail->image(), 6);
    painter.setFont(font);
    painter.setPen(pv::color(this, Palette::fg));
    painter.drawText(QRect(72, 8, size.width() - 80, 34), Qt::AlignVCenter | Qt::AlignLeft, name);
    return image;
}

void MergeClipRow::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData(m_file.id));
    drag->setPixmap(dragImage());
    drag->setHotSpot(QPoint(36, 25));
    drag->exec(Qt::MoveAction);
}

void MergeClipRow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptableId(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void MergeClipRow::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptableId(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MergeClipRow::dragLeaveEvent(QDragLeaveEvent *event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void MergeClipRow::dropEvent(QDropEvent *event)
{
    setTargeted(false);
    const std::optional<QUuid> id = acceptableId(event->mimeData());
    if (!id) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_app.moveFile(*id, m_file.id);
}
