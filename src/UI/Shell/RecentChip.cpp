/*
 * Draws one recent result as a glass button with a preview on the left and two lines of text on
 * the right. `kind` decides the preview: PDFs and documents get the painted paper tile, and every
 * other kind gets a thumbnail made from the source through the shared cache. The chip does not
 * open anything itself; a click runs the callback it was given.
 */
#include "UI/Shell/RecentChip.h"

#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double radius = 14;
// Used by the tile and the thumbnail alike, so the texts start at the same x whichever preview is
// shown.
constexpr QSize previewSize{46, 32};

/// The paper tile standing for a PDF or a document: the same in both appearances.
class DocumentTile final : public QWidget {
public:
    explicit DocumentTile(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("recentChip.document"));
        setFixedSize(previewSize);
        // Lets clicks and hovering pass through to the chip; the tile would otherwise be the
        // widget under the pointer.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pv::shape::rounded(QRectF(rect()), 7), pv::hex(0xF4F2EF));
        const int px = 14;
        // Rendered for the screen's pixel ratio so that the symbol stays sharp on high-density
        // displays.
        const QPixmap symbol = pv::symbolPixmap(QStringLiteral("doc.text"), px, pv::hex(0xD8443B), devicePixelRatioF());
        // Centres the symbol: in the 46×32 tile its corner is at (46 - 14) / 2 = 16 and (32 - 14)
        // / 2 = 9.
        painter.drawPixmap(QPointF((width() - px) / 2.0, (height() - px) / 2.0), symbol);
    }
};

} // namespace

RecentChip::RecentChip(const ShellContext::Recent &recent, ThumbnailCache &thumbnails, std::function<void()> action,
                       QWidget *parent)
    : pv::Button(parent)
{
    setObjectName(QStringLiteral("recentChip"));
    setRadius(radius);
    setCursor(Qt::PointingHandCursor);
    pv::setPlainToolTip(this, recent.output.toLocalFile());
    setAccessibleName(recent.sourceName + QStringLiteral(", ") + recent.summary);
    // The width hint is ignored so that the surrounding layout alone sets the chip's width and a
    // long name cannot push its neighbours aside.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    const FileKind fileKind = kind(recent);
    if (fileKind == FileKind::pdf || fileKind == FileKind::document) {
        row->addWidget(new DocumentTile(this));
    } else {
        auto *thumbnail = new MediaThumbnail(thumbnails, {recent.source, fileKind, 7, MediaThumbnail::ContentMode::fill,
                                                          Qt::AlignCenter, 64},
                                             this);
        thumbnail->setObjectName(QStringLiteral("recentChip.thumbnail"));
        thumbnail->setFixedSize(previewSize);
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(thumbnail);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *name = new pv::Label(recent.sourceName, pv::TypeToken::smallStrong, this);
    name->setObjectName(QStringLiteral("recentChip.name"));
    name->setColor(Palette::fg);
    // Cutting the middle keeps both the start of the name and its extension readable.
    name->setElide(Qt::ElideMiddle);
    // An ignored width lets the label shrink below its text, which is when the elision takes
    // effect.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *summary = new pv::Label(recent.summary, pv::TypeToken::caption, this);
    summary->setObjectName(QStringLiteral("recentChip.summary"));
    summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    texts->addWidget(summary);
    row->addLayout(texts, 1);

    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

FileKind RecentChip::kind(const ShellContext::Recent &recent)
{
    // The result counts before its origin: an image turned into a PDF is shown as a PDF. The
    // source is consulted only when the output cannot be classified.
    if (const auto output = FileKinds::classify(recent.output))
        return *output;
    if (const auto source = FileKinds::classify(recent.source))
        return *source;
    // With neither file classified, the chip gets the document tile and requests no thumbnail.
    return FileKind::document;
}

void RecentChip::paintEvent(QPaintEvent *event)
{
    {
        // Scoped so that this painter has ended before the base class paints over the glass.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintGlass(painter, this, QRectF(rect()), {pv::GlassSpec::Shape::rounded, radius, false, false});
    }
    pv::Button::paintEvent(event);
}
