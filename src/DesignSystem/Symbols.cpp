/*
 * Looks up a symbol by name and gives it as a tinted pixmap or as an icon. One table lists the
 * known names; the drawing comes from the desktop's icon theme where the table names a counterpart
 * and the theme has it, else from the bundled SVG. symbolPixmap works through two caches: finished
 * pixmaps by name, size, colour and ratio, and under them untinted shapes by name and pixel side.
 * Neither cache is locked, so calls must stay on the GUI thread.
 */
#include "DesignSystem/Symbols.h"

#include <QCache>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

// Resources of a static library are registered by hand, once, outside any namespace.
static void registerSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace pv {

namespace {

Q_LOGGING_CATEGORY(lcSymbols, "pellovane.symbols")

// Symbol name → freedesktop symbolic name (nullptr: drawn by us only). Every name has a bundled drawing at
// :/symbols/<name>.svg.
const std::map<QString, const char *> &table()
{
    // Built on the first call and kept for the program's life. The resources are registered here
    // first, so code that consults the table before opening a bundled path finds them ready.
    static const std::map<QString, const char *> entries = [] {
        registerSymbolResources();
        const std::pair<const char *, const char *> rows[] = {
            {"arrow.right", "go-next-symbolic"},
            {"arrow.uturn.left", "edit-undo-symbolic"},
            {"arrow.uturn.backward", "edit-undo-symbolic"},
            {"bold", "format-text-bold-symbolic"},
            {"italic", "format-text-italic-symbolic"},
            {"arrow.triangle.2.circlepath", "view-refresh-symbolic"},
            {"character.cursor.ibeam", "insert-text-symbolic"},
            {"checkmark", "object-select-symbolic"},
            {"chevron.down", "pan-down-symbolic"},
            {"chevron.left", "pan-start-symbolic"},
            {"chevron.right", "pan-end-symbolic"},
            {"clock", "document-open-recent-symbolic"},
            {"doc", "x-office-document-symbolic"},
            {"doc.on.doc", "edit-copy-symbolic"},
            {"doc.text", "text-x-generic-symbolic"},
            {"exclamationmark.triangle", "dialog-warning-symbolic"},
            {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
            {"eye.slash", "view-conceal-symbolic"},
            {"film", "video-x-generic-symbolic"},
            {"folder", "folder-symbolic"},
            {"gearshape", "emblem-system-symbolic"},
            {"globe", "web-browser-symbolic"},
            {"info.circle", "help-about-symbolic"},
            {"list.bullet.rectangle", "view-list-bullet-symbolic"},
            {"lock", "changes-prevent-symbolic"},
            {"magnifyingglass", "edit-find-symbolic"},
            {"mic", "audio-input-microphone-symbolic"},
            {"pause.fill", "media-playback-pause-symbolic"},
            {"photo", "image-x-generic-symbolic"},
            {"play.fill", "media-playback-start-symbolic"},
            {"plus", "list-add-symbolic"},
            {"scissors", "edit-cut-symbolic"},
            {"speaker.slash", "audio-volume-muted-symbolic"},
            {"speaker.wave.2", "audio-volume-medium-symbolic"},
            {"tablecells", "x-office-spreadsheet-symbolic"},
            {"trash", "user-trash-symbolic"},
            {"waveform", "audio-x-generic-symbolic"},
            {"xmark", "window-close-symbolic"},
            {"arrow.2.squarepath", nullptr},
            {"arrow.down.to.line", nullptr},
            {"contextualmenu.and.cursorarrow", nullptr},
            {"MenuBarIcon", nullptr},
            {"xmark.circle.fill", nullptr},
            {"play.circle", nullptr},
            {"square.and.arrow.up", nullptr},
            {"arrow.triangle.merge", nullptr},
            {"arrow.up.backward.and.arrow.down.forward", nullptr},
            {"arrow.up.left.and.arrow.down.right", nullptr},
            {"bubble.left.and.bubble.right", nullptr},
            {"captions.bubble", nullptr},
            {"checkmark.circle", nullptr},
            {"checkmark.circle.fill", nullptr},
            {"circle", nullptr},
            {"cpu", nullptr},
            {"crop", nullptr},
            {"doc.richtext", nullptr},
            {"doc.text.magnifyingglass", nullptr},
            {"doc.viewfinder", nullptr},
            {"drop", nullptr},
            {"line.3.horizontal.decrease", nullptr},
            {"list.bullet.below.rectangle", nullptr},
            {"mappin.slash", nullptr},
            {"note.text", nullptr},
            {"number", nullptr},
            {"person.crop.circle.badge.xmark", nullptr},
            {"person.crop.rectangle", nullptr},
            {"photo.on.rectangle", nullptr},
            {"photo.stack", nullptr},
            {"rectangle.compress.vertical", nullptr},
            {"signature", nullptr},
            {"slider.horizontal.3", nullptr},
            {"speedometer", nullptr},
            {"square.on.square", nullptr},
            {"square.stack.3d.up", nullptr},
            {"text.bubble", nullptr},
            {"wand.and.stars", nullptr},
            {"waveform.badge.minus", nullptr},
            {"line.3.horizontal", nullptr},
            {"play.rectangle", nullptr},
            {"shippingbox", nullptr},
            {"tortoise", nullptr},
            {"hare", nullptr},
            {"forward", nullptr},
            {"forward.end", nullptr},
            {"rectangle.on.rectangle", nullptr},
            {"rectangle", nullptr},
            {"rectangle.portrait", nullptr},
            {"square", nullptr},
            {"music.note", nullptr},
            {"slider.vertical.3", nullptr},
            {"timer", nullptr},
            {"square.grid.3x3", nullptr},
            {"message", nullptr},
            {"headphones", nullptr},
            {"envelope", nullptr},
            {"textformat", nullptr},
            {"bolt", nullptr},
            {"repeat", "media-playlist-repeat-symbolic"},
            {"waveform.path", nullptr},
            {"pianokeys", nullptr},
            {"printer", nullptr},
            {"scalemass", nullptr},
            {"arrow.down.right", nullptr},
            {"arrow.up.right", nullptr},
            {"arrow.clockwise", nullptr},
            {"square.and.arrow.down", nullptr},
            {"text.alignleft", nullptr},
            {"text.justify.leading", nullptr},
            {"list.bullet.indent", nullptr},
            {"paintpalette", nullptr},
            {"doc.plaintext", nullptr},
            {"circle.lefthalf.filled", nullptr},
            {"square.fill", nullptr},
            {"face.dashed", nullptr},
            {"checkerboard.rectangle", nullptr},
            {"car", nullptr},
            {"plus.magnifyingglass", nullptr},
            {"eye", nullptr},
            {"eye.fill", nullptr},
            {"equal.square", nullptr},
            {"stop.fill", "media-playback-stop-symbolic"},
            {"4k.tv", nullptr},
            {"display", nullptr},
            {"exclamationmark.circle", nullptr},
            {"iphone", nullptr},
            {"location.slash", nullptr},
            {"minus.magnifyingglass", nullptr},
            {"square.on.square.dashed", nullptr},
        };
        std::map<QString, const char *> result;
        // emplace keeps the first row of a name, so a repeated row further down would be ignored.
        for (const auto &[name, freedesktop] : rows)
            result.emplace(QString::fromLatin1(name), freedesktop);
        return result;
    }();
    return entries;
}

// With PV_ICONS set to exactly bundled, the theme is passed over and the drawings do not depend on
// the desktop.
bool bundledOnly() { return qEnvironmentVariable("PV_ICONS") == QLatin1String("bundled"); }

QString bundledPath(const QString &name) { return QStringLiteral(":/symbols/%1.svg").arg(name); }

// The symbol's shape at full opacity, before tinting.
QImage shapeImage(const QString &name, const QSize &pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // at() throws for a missing name, so callers check known() first.
    const char *freedesktop = table().at(name);
    if (freedesktop && !bundledOnly()) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(freedesktop));
        if (!themed.isNull()) {
            QPainter painter(&image);
            themed.paint(&painter, image.rect());
            return image;
        }
    }
    QSvgRenderer renderer(bundledPath(name));
    if (!renderer.isValid()) {
        // The empty image is cached like a good one, so the warning does not come back for this
        // pixel size while it stays there.
        qCWarning(lcSymbols) << "the bundled drawing of symbol" << name << "does not load";
        return image;
    }
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

bool known(const QString &name)
{
    if (table().count(name))
        return true;
    qCWarning(lcSymbols) << "unknown symbol" << name;
    return false;
}

} // namespace

QPixmap symbolPixmap(const QString &name, int px, const QColor &color, qreal devicePixelRatio)
{
    if (px <= 0 || !known(name))
        return {};
    static QCache<QString, QPixmap> cache(512);
    // For plus at 16 px in opaque red at ratio 2 the key is plus|16|ffff0000|2; the colour is in
    // hexadecimal with its alpha, so two opacities of one colour are kept apart.
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(name).arg(px).arg(color.rgba(), 8, 16).arg(devicePixelRatio);
    // The cache owns the object and may delete it on a later insert, so a copy is returned, which
    // shares the pixel data.
    if (const QPixmap *hit = cache.object(key))
        return *hit;
    // The shape is drawn once per size: a symbol seen in a new colour (a tint animating, a row selected)
    // costs a fill, not reading and drawing its file again.
    static QCache<QString, QImage> shapes(4096); // in KiB
    // Rounded up so that a fractional scale does not lose an edge: 15 px at 1.5 gives 22.5, hence
    // 23. Requests that come to the same side share a shape, such as 16 px at 2 and 32 px at 1.
    const int side = qCeil(px * devicePixelRatio);
    const QString shapeKey = QStringLiteral("%1|%2").arg(name).arg(side);
    QImage image;
    if (const QImage *shape = shapes.object(shapeKey)) {
        // Shares the cached pixels; painting the tint below detaches this image, so the cached
        // shape stays untinted.
        image = *shape;
    } else {
        image = shapeImage(name, QSize(side, side));
        // The cost is in KiB with a floor of 1: 32 by 32 pixels of 4 bytes cost 4, while 10 by 10
        // would round down to 0 and count for nothing. The cache gets its own QImage, because
        // insert() deletes at once an object that costs more than the whole limit. This has to
        // come before the tint.
        shapes.insert(shapeKey, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    {
        // The inner scope ends the painter before the image is moved from below.
        QPainter tint(&image);
        // SourceIn keeps the shape's alpha and replaces its colour, so a coloured theme icon also
        // comes out in one tint; a translucent colour lowers the alpha further.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), color);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Makes the 32 pixels of a 16 px symbol at ratio 2 draw 16 wide.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

// The icon keeps its drawing's own colours, unlike symbolPixmap's result. The choice between theme
// and bundled drawing repeats the one in shapeImage, so the two must change together.
QIcon symbol(const QString &name)
{
    if (!known(name))
        return {};
    const char *freedesktop = table().at(name);
    if (freedesktop && !bundledOnly()) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(freedesktop));
        if (!themed.isNull())
            return themed;
    }
    // Whether the file loads is not checked here; resolvesBundled() tells.
    return QIcon(bundledPath(name));
}

QStringList symbolNames()
{
    QStringList names;
    // The map is ordered, so the names come out sorted by character code, capitals before small
    // letters.
    for (const auto &entry : table())
        names.append(entry.first);
    return names;
}

QString freedesktopName(const QString &name)
{
    const auto it = table().find(name);
    // Empty both for an unknown name and for a symbol with no counterpart; neither is logged.
    return it == table().end() || !it->second ? QString() : QString::fromLatin1(it->second);
}

bool resolvesBundled(const QString &name)
{
    // The table is consulted first, which also registers the resources the renderer then reads. A
    // known name has its file parsed anew on each call.
    return table().count(name) && QSvgRenderer(bundledPath(name)).isValid();
}

} // namespace pv
