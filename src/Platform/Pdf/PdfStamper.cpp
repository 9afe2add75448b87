/*
 * Copies pages of overlay PDFs into an open document as form XObjects and draws them over its
 * pages. A stamp checks both page numbers, takes the form from a cache or copies it in, measures
 * the target page, registers the form in that page's own resources and adds the drawing commands
 * after the existing content. Changes stay in the in-memory document until the write, which is
 * also when the overlays' streams are read, so the private state keeps those overlays alive.
 */
#include "Platform/Pdf/PdfStamper.h"

#include "Platform/Pdf/Internal/QpdfSupport.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <utility>

QSizeF PdfPageBox::uprightSize() const
{
    const QSizeF size = mediaBox.size();
    // A 595 x 842 box with rotation 90 is shown as 842 x 595.
    return rotation == 90 || rotation == 270 ? size.transposed() : size;
}

// The forms are keyed by the overlay document's address. Holding the overlay in `overlays` keeps
// that address from being reused by another document while its entry exists.
struct PdfStamper::Private {
    PdfStructure document;
    /// The overlays whose pages were stamped: qpdf reads their streams only while writing.
    std::vector<std::shared_ptr<PdfStructure::Private>> overlays;
    /// Form XObjects already copied in, by overlay document and page.
    std::map<std::pair<const QPDF *, int>, QPDFObjectHandle> forms;

    explicit Private(PdfStructure document) : document(std::move(document)) {}

    // The index is checked before the cast, which would turn a negative one into a huge number.
    // Messages count pages from 1, so index 0 is reported as page 1.
    QPDFPageObjectHelper &page(int index, const QString &operation)
    {
        auto &pages = document.d->pages;
        if (index < 0 || index >= int(pages.size()))
            throw PdfError(document.path(), operation, QStringLiteral("there is no page %1").arg(index + 1));
        return pages[std::size_t(index)];
    }
};

namespace {

int normalisedRotation(QPDFPageObjectHelper &page)
{
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger())
        return 0;
    // The remainder keeps the sign of the dividend, hence the second step: -90 becomes 270, and
    // 450 becomes 90.
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    return degrees % 90 == 0 ? int(degrees) : 0;
}

// The page's resources and their dictionary of XObjects, made the page's own so that stamping one page never
// adds names to the resources of the pages it shared them with.
std::pair<QPDFObjectHandle, QPDFObjectHandle> ownXObjects(QPDFPageObjectHelper &page)
{
    // With `true`, qpdf first gives the page its own copy of resources that are inherited or
    // indirect.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
    } else if (xobjects.isIndirect()) {
        // The copied resources still refer to the same indirect dictionary, which other pages may
        // use too.
        xobjects = xobjects.shallowCopy();
        resources.replaceKey("/XObject", xobjects);
    }
    return {resources, xobjects};
}

} // namespace

PdfStamper::PdfStamper(PdfStructure document) : d(std::make_unique<Private>(std::move(document))) {}
PdfStamper::PdfStamper(PdfStamper &&other) noexcept = default;
PdfStamper &PdfStamper::operator=(PdfStamper &&other) noexcept = default;
PdfStamper::~PdfStamper() = default;

int PdfStamper::pageCount() const { return d->document.pageCount(); }

PdfPageBox PdfStamper::pageBox(int index) const
{
    const QString operation = QStringLiteral("read page box");
    QPDFPageObjectHelper &page = d->page(index, operation);
    PdfPageBox box;
    try {
        const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();
        // A PDF rectangle may name any two opposite corners: [612 792 0 0] still yields 612 x 792.
        box.mediaBox = QRectF(QPointF(media.llx, media.lly), QPointF(media.urx, media.ury)).normalized();
        box.rotation = normalisedRotation(page);
    } catch (const std::exception &error) {
        throw PdfError(d->document.path(), operation,
                       QStringLiteral("page %1: %2").arg(index + 1).arg(QString::fromUtf8(error.what())));
    }
    // Written as a negated comparison so that NaN is rejected along with zero.
    if (!(box.mediaBox.width() > 0) || !(box.mediaBox.height() > 0))
        throw PdfError(d->document.path(), operation, QStringLiteral("page %1 has an empty media box").arg(index + 1));
    return box;
}

void PdfStamper::stamp(int index, const PdfStructure &overlay, int overlayIndex)
{
    const QString operation = QStringLiteral("stamp page");
    QPDFPageObjectHelper &page = d->page(index, operation);
    if (overlayIndex < 0 || overlayIndex >= overlay.pageCount())
        throw PdfError(overlay.path(), operation, QStringLiteral("there is no page %1").arg(overlayIndex + 1));
    try {
        const auto key = std::make_pair(static_cast<const QPDF *>(overlay.d->qpdf.get()), overlayIndex);
        auto found = d->forms.find(key);
        if (found == d->forms.end()) {
            QPDFObjectHandle foreign = overlay.d->pages[std::size_t(overlayIndex)].getFormXObjectForPage();
            found = d->forms.emplace(key, d->document.d->qpdf->copyForeignObject(foreign)).first;
            // Shared ownership lets the caller drop its overlay before the write.
            d->overlays.push_back(overlay.d);
        }
        // Throws for an empty box before the page has been altered.
        const PdfPageBox box = pageBox(index);
        // In PDF space the rectangle's top() is its lower edge.
        const QRectF &media = box.mediaBox;
        const QPDFObjectHandle::Rectangle rect(media.left(), media.top(), media.right(), media.bottom());
        auto [resources, xobjects] = ownXObjects(page);
        int suffix = 0;
        // Tries /Fx0, /Fx1 and so on until a name is free, so a page stamped twice keeps both
        // forms.
        const std::string name = resources.getUniqueResourceName("/Fx", suffix);
        xobjects.replaceKey(name, found->second);
        // The three flags undo the page's rotation and let the form shrink or grow to fit: 300 x
        // 400 on an unrotated 600 x 800 page is doubled. This only returns the drawing commands;
        // they take effect once added below.
        const std::string placement = page.placeFormXObject(found->second, name, rect, true, true, true);
        // The page's own content may leave its graphics state changed; the overlay starts from a clean one.
        QPDF &qpdf = *d->document.d->qpdf;
        // Prepended, to pair with the Q appended below. A second stamp nests around the first, so
        // the pairs stay balanced and the later overlay lies on top.
        page.addPageContents(QPDFObjectHandle::newStream(&qpdf, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&qpdf, "\nQ\n" + placement), false);
    } catch (const PdfError &) {
        // Errors from `pageBox` keep their own operation and text.
        throw;
    } catch (const std::exception &error) {
        throw PdfError(d->document.path(), operation,
                       QStringLiteral("page %1: %2").arg(index + 1).arg(QString::fromUtf8(error.what())));
    }
}

void PdfStamper::write(const QString &path) const
{
    QpdfSupport::writeFile(*d->document.d->qpdf, path, QStringLiteral("write stamped copy"), [](QPDFWriter &writer) {
        // QPDFWriter carries the input's encryption over by default.
        writer.setPreserveEncryption(false);
        writer.setObjectStreamMode(qpdf_o_generate);
    });
}
