/*
 * Builds one clip's row from real widgets and keeps them in step with the file and position given
 * to setFile. Geometry comes from MergeClipRowLook::parts on each resize and each setFile that
 * changes something, so the widgets sit where a painted row draws the same parts. A left press
 * arms a drag, enough movement starts it and a release disarms it. The drag carries the file's id,
 * written by mimeData and read back by droppedId. Removal goes to the AppModel, and the row never
 * changes the order itself.
 */
#include "UI/Video/MergeClipRow.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Video/MergeClipRowLook.h"

#include "App/AppModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

const QString MergeClipRow::mimeType = QStringLiteral("application/x-pellovane-file-id");

MergeClipRow::MergeClipRow(AppModel &app, ThumbnailCache &thumbnails, const FileItem &file, int position,
                           QWidget *parent)
    : QWidget(parent), m_app(app), m_file(file), m_position(position)
{
    setObjectName(QStringLiteral("mergeClipRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_number = pv::formText({}, MergeClipRowLook::numberToken, QStringLiteral("mergeClipRow.position"), this);
    // numberWidth measures with fixed-width digits too, so the label and the room reserved for it
    // agree.
    m_number->setMonoDigits(true);

    m_thumbnail = new MediaThumbnail(thumbnails, {file.url, FileKind::video, MergeClipRowLook::thumbnailRadius,
                                                  MediaThumbnail::ContentMode::fill, Qt::AlignCenter,
                                                  MergeClipRowLook::thumbnailRequestSize},
                                     this);

    m_name = pv::formText({}, MergeClipRowLook::nameToken, QStringLiteral("mergeClipRow.name"), this);
    m_name->setElide(Qt::ElideMiddle);
    m_facts = pv::formText({}, MergeClipRowLook::factsToken, QStringLiteral("mergeClipRow.facts"), this);

    m_grip = new pv::SymbolView(MergeClipRowLook::gripSymbol(), MergeClipRowLook::gripSize, Palette::tertiaryLabel, this);
    m_grip->setObjectName(QStringLiteral("mergeClipRow.grip"));
    pv::setPlainToolTip(m_grip, QStringLiteral("Drag to reorder"));
    // m_file is read at the click, not now: after setFile gives the row another clip, the button
    // removes the clip then shown.
    m_remove = new RemoveButton([this] { m_app.removeFile(m_file.id); }, this);
    m_remove->setObjectName(QStringLiteral("mergeClipRow.remove"));
    // File and position already equal the members here; m_shown, still false, is what lets this
    // first call fill the empty labels.
    setFile(file, position);
}

QSize MergeClipRow::sizeHint() const
{
    return {MergeClipRowLook::minimumWidth(QString::number(m_position)), MergeClipRowLook::rowHeight};
}

// At this width the fixed parts just fit and the texts have no room left; the expanding policy
// gives them any extra width.
QSize MergeClipRow::minimumSizeHint() const { return sizeHint(); }

void MergeClipRow::place()
{
    const MergeClipRowLook::Parts parts = MergeClipRowLook::parts(rect(), QString::number(m_position));
    m_number->setGeometry(parts.number);
    m_thumbnail->setGeometry(parts.thumbnail);
    m_name->setGeometry(parts.name);
    m_facts->setGeometry(parts.facts);
    m_grip->setGeometry(parts.grip);
    m_remove->setGeometry(parts.remove);
}

void MergeClipRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MergeClipRow::setFile(const FileItem &file, int position)
{
    // The list hands every row its file again whenever any file changes (another row arriving, a probe
    // result): a row whose file and place stay the same has nothing to redo or repaint.
    if (file == m_file && position == m_position && m_shown)
        return;
    m_shown = true;
    // Both are stored before the calls below, because place() measures m_position and the remove
    // button and drags use m_file.
    m_file = file;
    m_position = position;
    pv::setFormText(m_number, QString::number(position));
    pv::setFormText(m_name, file.displayName());
    pv::setPlainToolTip(m_name, file.displayName()); // a name is never markup
    pv::setFormText(m_facts, file.metadataLine());
    m_thumbnail->setUrl(file.url);
    place(); // the number's width may have changed
    // Same wording as MergeClipsModel::spokenText, so live and painted rows read alike. The name
    // is filled in last, so a "%1" inside a file name is not taken for a placeholder.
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
    // When the row's own type is present, its bytes alone decide: if they hold no UUID, the plain
    // text is not tried.
    if (data->hasFormat(mimeType))
        text = QString::fromUtf8(data->data(mimeType));
    else if (data->hasText())
        text = data->text().section(QLatin1Char('\n'), 0, 0);
    // Trimming drops the carriage return that a "\r\n" line end leaves behind. QUuid reads the id
    // with or without braces and turns malformed text into the null id, refused below.
    const QUuid id(text.trimmed());
    if (id.isNull())
        return std::nullopt;
    return id;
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
    // The rules take at most the top 2 pixels, inside the 12 of padding, so no child widget covers
    // them.
    MergeClipRowLook::paintRules(painter, this, rect(), m_position, m_targeted);
}

void MergeClipRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void MergeClipRow::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is across plus down: with a start distance of 10, moving 6 right and 4 down is
    // enough.
    if (m_pressed && (event->position().toPoint() - *m_pressed).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag, since the release that ends it goes to the drag and not to
        // mouseReleaseEvent; otherwise the next move could start a second one.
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
    // Margin, tile, gap, name, margin: a name 100 wide gives 8 + 56 + 8 + 100 + 8 = 180 by 50. The
    // text below starts at 72 and gets 180 - 80 = 100, exactly the elided name.
    const QSize size(8 + 56 + 8 + metrics.horizontalAdvance(name) + 8, 8 + 34 + 8);
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels but drawn in logical ones: at a ratio of 2, 180 by 50 becomes 360
    // by 100.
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
    // The drag takes ownership of the data, so nothing here deletes it.
    drag->setMimeData(mimeData(m_file.id));
    drag->setPixmap(dragImage());
    // The middle of the tile: 8 + 56 / 2 = 36 and 8 + 34 / 2 = 25.
    drag->setHotSpot(QPoint(36, 25));
    drag->exec(Qt::MoveAction);
}
