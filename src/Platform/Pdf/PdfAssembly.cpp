#include "Platform/Pdf/PdfAssembly.h"

#include "Platform/Pdf/Internal/QpdfSupport.h"
#include "Platform/Pdf/PdfPicture.h"
#include "Platform/Pdf/PdfStructure.h"

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTransform>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

std::string number(double value)
{
    // Fixed notation in the C locale, as PDF content streams need.
    return QString::number(value, 'f', 4).toStdString();
}

std::string matrix(const QTransform &m)
{
    return number(m.m11()) + ' ' + number(m.m12()) + ' ' + number(m.m21()) + ' ' + number(m.m22()) + ' ' +
           number(m.dx()) + ' ' + number(m.dy()) + " cm";
}

// Maps the unit square of the stored picture (the first row at the top, as PDF image space has it) to the
// unit square of the upright picture, for the EXIF orientations 1 to 8.
QTransform orientationMatrix(int orientation)
{
    switch (orientation) {
    case 2:
        return QTransform(-1, 0, 0, 1, 1, 0); // mirrored left to right
    case 3:
        return QTransform(-1, 0, 0, -1, 1, 1); // turned 180°
    case 4:
        return QTransform(1, 0, 0, -1, 0, 1); // mirrored top to bottom
    case 5:
        return QTransform(0, -1, -1, 0, 1, 1); // transposed
    case 6:
        return QTransform(0, -1, 1, 0, 0, 1); // to be turned 90° clockwise
    case 7:
        return QTransform(0, 1, 1, 0, 0, 0); // transversed
    case 8:
        return QTransform(0, 1, -1, 0, 1, 0); // to be turned 90° counter-clockwise
    default:
        return QTransform();
    }
}

} // namespace

struct PdfAssembly::Private {
    std::shared_ptr<QPDF> qpdf = QpdfSupport::makeQuietQpdf();
    /// The sources pages were copied from: qpdf reads their streams only while writing.
    std::vector<std::shared_ptr<PdfStructure::Private>> sources;
    /// Page objects already in the output, so a page appended twice becomes two pages.
    std::set<QPDFObjGen> pageObjects;
};

PdfAssembly::PdfAssembly() : d(std::make_unique<Private>())
{
    d->qpdf->emptyPDF();
}

PdfAssembly::PdfAssembly(PdfAssembly &&other) noexcept = default;
PdfAssembly &PdfAssembly::operator=(PdfAssembly &&other) noexcept = default;
PdfAssembly::~PdfAssembly() = default;

void PdfAssembly::appendPage(const PdfStructure &source, int index, int extraRotation)
{
    const QString operation = QStringLiteral("copy page");
    const std::shared_ptr<PdfStructure::Private> &from = source.d;
    if (index < 0 || index >= int(from->pages.size()))
        throw PdfError(from->path, operation, QStringLiteral("page %1 is out of range").arg(index));
    if (extraRotation % 90 != 0)
        throw PdfError(from->path, operation,
                       QStringLiteral("a rotation of %1 degrees is not a quarter turn").arg(extraRotation));
    try {
        // Attributes a page inherits from its page tree (media box, resources, rotation) must travel with
        // the copy, which leaves that tree behind.
        from->qpdf->pushInheritedAttributesToPage();
        QPDFObjectHandle page = d->qpdf->copyForeignObject(from->pages.at(size_t(index)).getObjectHandle());
        if (!d->pageObjects.insert(page.getObjGen()).second) {
            page = d->qpdf->makeIndirectObject(page.shallowCopy());
            d->pageObjects.insert(page.getObjGen());
        }
        QPDFPageObjectHelper helper(page);
        if (extraRotation != 0)
            helper.rotatePage(extraRotation, true);
        QPDFPageDocumentHelper(*d->qpdf).addPage(helper, false);
    } catch (const std::exception &error) {
        throw PdfError(from->path, operation, QString::fromUtf8(error.what()));
    }
    d->sources.push_back(from);
}

void PdfAssembly::appendPicturePage(const QSizeF &pageSize, const QRectF &pictureRect, const PdfPicture &picture)
{
    const QString operation = QStringLiteral("add picture page");
    if (!(pageSize.width() > 0) || !(pageSize.height() > 0))
        throw PdfError(QString(), operation, QStringLiteral("the page size is empty"));
    if (picture.isEmpty())
        throw PdfError(QString(), operation, QStringLiteral("the picture is empty"));
    QPDF &qpdf = *d->qpdf;

    QPDFObjectHandle image = QPDFObjectHandle::newStream(&qpdf);
    QPDFObjectHandle imageDict = image.getDict();
    imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture.m_storedSize.width()));
    imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture.m_storedSize.height()));
    imageDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(picture.m_gray ? "/DeviceGray" : "/DeviceRGB"));
    imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    const char *filter = picture.m_filter == PdfPicture::Filter::dct ? "/DCTDecode" : "/FlateDecode";
    image.replaceStreamData(picture.m_data.toStdString(), QPDFObjectHandle::newName(filter),
                            QPDFObjectHandle::newNull());

    // PDF user space has its origin at the bottom-left corner; the rectangle came with it at the top-left.
    const double width = pageSize.width();
    const double height = pageSize.height();
    const QTransform placement(pictureRect.width(), 0, 0, pictureRect.height(), pictureRect.x(),
                               height - pictureRect.y() - pictureRect.height());
    const std::string content = "1 1 1 rg 0 0 " + number(width) + ' ' + number(height) + " re f\nq " +
                                matrix(placement) + ' ' + matrix(orientationMatrix(picture.m_orientation)) +
                                " /Im0 Do Q\n";

    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, content));
    QPDFPageDocumentHelper(qpdf).addPage(QPDFPageObjectHelper(qpdf.makeIndirectObject(page)), false);
}

int PdfAssembly::pageCount() const
{
    return int(QPDFPageDocumentHelper(*d->qpdf).getAllPages().size());
}

void PdfAssembly::write(const QString &path) const
{
    QpdfSupport::writeFile(*d->qpdf, path, QStringLiteral("write"));
}
