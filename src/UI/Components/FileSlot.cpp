/*
 * Builds a labelled slot for one file and passes the user's actions on to the callbacks in its
 * spec. The constructor chooses the empty or the filled box once, from whether the spec holds a
 * file, and nothing here swaps it later, so showing another state takes a new slot. Drag events
 * switch the highlight, and a drop is filtered by `accepted` before it reaches `onDrop`. Each
 * callback may be absent and is tested before it is called.
 */
#include "UI/Components/FileSlot.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The empty box: the faint surface (the accent one while targeted) with a hairline inside its edge.
class EmptyBox final : public QWidget {
public:
    using QWidget::QWidget;
    // Only schedules a repaint; the colour is chosen in `paintEvent`.
    void setTargeted(bool targeted)
    {
        m_targeted = targeted;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen 1 wide is centred on its path, so the path moves in by half a point. In a box 100
        // wide it runs from 0.5 to 99.5, and the stroke covers 0 to 1 and 99 to 100, all inside
        // the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor fill = pv::color(this, m_targeted ? Palette::accentSubtle : Palette::groupedSurface);
        painter.setBrush(fill);
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.drawRoundedRect(r, 10, 10);
        pv::surface::note(this, r, fill); // under the prompt
    }

private:
    bool m_targeted = false;
};

} // namespace

// `spec` is moved into `m_spec` before the body runs, so the body must read `m_spec` and not the
// parameter.
FileSlot::FileSlot(ThumbnailCache &thumbnails, Spec spec, QWidget *parent)
    : QWidget(parent), m_thumbnails(thumbnails), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("fileSlot"));
    // The slot itself takes drops rather than its box, so the same handlers serve the empty and
    // the filled state.
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *label = new pv::Label(m_spec.label, pv::TypeToken::section, this);
    label->setObjectName(QStringLiteral("fileSlot.label"));
    column->addWidget(label);
    // `m_choose` is set by `empty()` alone, so `chooseButton()` returns null for a slot that holds
    // a file.
    m_box = m_spec.file ? filled(*m_spec.file) : empty();
    column->addWidget(m_box);
}

// Keeps the order and any repeats. The result is empty when nothing fits, which `dropEvent` treats
// as a refusal. The file system is asked about each local URL, before its kind is worked out.
QList<QUrl> FileSlot::accepted(const QList<QUrl> &urls, FileKind kind)
{
    QList<QUrl> kept;
    for (const QUrl &url : urls) {
        // Only files on this computer, and no folders or devices: a name alone could be anything.
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        if (FileKinds::classify(url) == kind)
            kept << url;
    }
    return kept;
}

int FileSlot::emptyHeight(FileKind kind) { return kind == FileKind::video ? 200 : 120; }

QWidget *FileSlot::empty()
{
    auto *box = new EmptyBox(this);
    box->setObjectName(QStringLiteral("fileSlot.empty"));
    box->setFixedHeight(emptyHeight(m_spec.kind));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(box);
    stack->setSpacing(12);
    // This stretch and the equal one after the button keep the symbol, prompt and button centred
    // in the fixed height.
    stack->addStretch(1);
    auto *symbol = new pv::SymbolView(FileKinds::fallbackSymbol(m_spec.kind), 22, Palette::secondaryLabel, box);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *prompt = new pv::Label(m_spec.emptyPrompt, pv::TypeToken::secondary, box);
    prompt->setObjectName(QStringLiteral("fileSlot.prompt"));
    prompt->setAlignment(Qt::AlignHCenter);
    stack->addWidget(prompt, 0, Qt::AlignHCenter);
    m_choose = new QPushButton(m_spec.chooseTitle, box);
    m_choose->setObjectName(QStringLiteral("fileSlot.choose"));
    // In a dialog, Qt would otherwise let the Enter key press this button when it has no other
    // default.
    m_choose->setAutoDefault(false);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // Calling an empty `std::function` throws, hence the test.
        if (m_spec.onChoose)
            m_spec.onChoose();
    });
    stack->addWidget(m_choose, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    return box;
}

// The name has the stretch and so takes the width the metadata leaves. When that is too little it
// is elided in the middle, and the tooltip still gives it in full.
QWidget *FileSlot::nameRow(const FileItem &file, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *name = new pv::Label(file.displayName(), pv::TypeToken::bodyEmphasis, row);
    name->setObjectName(QStringLiteral("fileSlot.name"));
    name->setElide(Qt::ElideMiddle);
    pv::setPlainToolTip(name, file.displayName());
    layout->addWidget(name, 1);
    auto *meta = new pv::Label(file.metadataLine(), pv::TypeToken::secondary, row);
    meta->setObjectName(QStringLiteral("fileSlot.metadata"));
    layout->addWidget(meta);
    return row;
}

QWidget *FileSlot::filled(const FileItem &file)
{
    // Captures the slot by pointer. The remove buttons that receive it are descendants of the slot
    // and are destroyed with it.
    const auto remove = [this] {
        if (m_spec.onRemove)
            m_spec.onRemove();
    };
    if (m_spec.kind == FileKind::video) {
        auto *column = new QWidget(this);
        column->setObjectName(QStringLiteral("fileSlot.filled"));
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto *thumbnail = new MediaThumbnail(m_thumbnails, {file.url, FileKind::video, 10}, column);
        // The same height as the empty video box, so the picture takes exactly its place and the
        // name row is added below.
        thumbnail->setFixedHeight(200);
        thumbnail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A layout on the thumbnail itself lays the button over the picture: the stretch pushes it
        // right and the alignment up, 12 points in from the top right corner.
        auto *corner = new QHBoxLayout(thumbnail);
        corner->setContentsMargins(12, 12, 12, 12);
        corner->addStretch(1);
        auto *button = new RemoveButton(remove, thumbnail);
        button->setObjectName(QStringLiteral("fileSlot.remove"));
        corner->addWidget(button, 0, Qt::AlignTop);
        layout->addWidget(thumbnail);
        layout->addWidget(nameRow(file, column));
        return column;
    }
    // Every kind other than video gets the compact card.
    auto *panel = new pv::GroupedCard(this);
    panel->setObjectName(QStringLiteral("fileSlot.filled"));
    auto *card = new QWidget(panel);
    card->setMinimumHeight(64);
    panel->addRow(card);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *thumbnail = new MediaThumbnail(m_thumbnails, {file.url, FileKind::audio}, card);
    thumbnail->setFixedSize(72, 44);
    row->addWidget(thumbnail);
    // Created without a parent; `addLayout` below hands it to the row. Its stretch of 1 lets the
    // texts take the spare width and keeps the remove button at the right.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new pv::Label(file.displayName(), pv::TypeToken::bodyEmphasis, card);
    name->setObjectName(QStringLiteral("fileSlot.name"));
    name->setElide(Qt::ElideMiddle);
    pv::setPlainToolTip(name, file.displayName());
    texts->addWidget(name);
    auto *meta = new pv::Label(file.metadataLine(), pv::TypeToken::secondary, card);
    meta->setObjectName(QStringLiteral("fileSlot.metadata"));
    meta->setMaxLines(1);
    texts->addWidget(meta);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    auto *button = new RemoveButton(remove, card);
    button->setObjectName(QStringLiteral("fileSlot.remove"));
    row->addWidget(button);
    return panel;
}

// The flag is recorded in both states, but only the empty box shows it: for a filled one the cast
// gives null. `EmptyBox` has no Q_OBJECT, so `qobject_cast` would not do here.
void FileSlot::setTargeted(bool targeted)
{
    m_targeted = targeted;
    if (auto *box = dynamic_cast<EmptyBox *>(m_box))
        box->setTargeted(targeted);
}

void FileSlot::dragEnterEvent(QDragEnterEvent *event)
{
    // The kind is checked at the drop: any drag of files highlights the box.
    if (!event->mimeData()->hasUrls())
        return;
    setTargeted(true);
    // Without this acceptance Qt would not deliver the drop to the slot.
    event->acceptProposedAction();
}

void FileSlot::dragLeaveEvent(QDragLeaveEvent *event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void FileSlot::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, before either
    // outcome.
    setTargeted(false);
    const QList<QUrl> urls = accepted(event->mimeData()->urls(), m_spec.kind);
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // The drop is answered before `onDrop` runs, and the slot touches nothing of its own
    // afterwards.
    event->acceptProposedAction();
    if (m_spec.onDrop)
        m_spec.onDrop(urls);
}
