/*
 * Recompresses page pictures inside an open qpdf document and then writes the result. For a page,
 * the content stream is parsed first to learn how large each named picture is drawn. Each drawn
 * picture is then decoded, scaled to the pixels that size needs, encoded as JPEG and swapped in
 * when the bytes shrink; one the decoder declines stays untouched. Replacements live in the
 * document in memory, so the pages must be compressed before the write that should contain them.
 */
#include "Platform/Pdf/PdfImageCompressor.h"

#include "Platform/Pdf/Internal/QpdfSupport.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Follows the current transformation through a content stream and records, for every XObject name painted
// with `Do`, the largest size it is drawn at, in points.
class DrawnSizes : public QPDFObjectHandle::ParserCallbacks {
public:
    // Keyed by resource name with its leading slash, the same form as the keys of getImages, so
    // compressPage can look a picture up directly.
    std::map<std::string, QSizeF> sizes;

    void handleObject(QPDFObjectHandle object) override
    {
        // In a content stream the operands come before their operator, so they are gathered until
        // it arrives.
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "q") {
            m_stack.push_back(m_ctm);
        } else if (op == "Q") {
            // A stray Q without its q is ignored; taking the back of an empty stack would be
            // undefined.
            if (!m_stack.empty()) {
                m_ctm = m_stack.back();
                m_stack.pop_back();
            }
        } else if (op == "cm" && m_operands.size() == 6) {
            double m[6];
            bool numbers = true;
            // The && stops reading at the first operand that is no number, so m may be partly
            // unset; it is used only when all six were read.
            for (int i = 0; i < 6; ++i)
                numbers = numbers && m_operands[std::size_t(i)].getValueAsNumber(m[i]);
            // The new matrix goes on the left because PDF applies it before the existing one. With
            // a scale of 2 in force, "100 0 0 50 0 0 cm" draws a picture 200 by 100 points.
            if (numbers)
                m_ctm = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * m_ctm;
        } else if (op == "Do" && m_operands.size() == 1 && m_operands[0].isName()) {
            // The picture fills the unit square: its sides are the images of the two unit vectors.
            const QSizeF drawn(std::hypot(m_ctm.m11(), m_ctm.m12()), std::hypot(m_ctm.m21(), m_ctm.m22()));
            // A new entry starts as an invalid size of -1 by -1, so the first drawing wins. After
            // that each side grows on its own: 200 by 50 and then 100 by 80 gives 200 by 80.
            QSizeF &largest = sizes[m_operands[0].getName()];
            largest = largest.expandedTo(drawn);
        }
        // Cleared after operators that are ignored too, otherwise their operands would spoil the
        // count checked for the next cm or Do.
        m_operands.clear();
    }

    void handleEOF() override {}

private:
    QTransform m_ctm;
    std::vector<QTransform> m_stack;
    std::vector<QPDFObjectHandle> m_operands;
};

// The number of colour components of a picture's colour space, when it is plain grey or RGB (directly or
// through an ICC profile); 0 otherwise.
int plainComponents(QPDFObjectHandle colorSpace)
{
    if (colorSpace.isName()) {
        const std::string name = colorSpace.getName();
        return name == "/DeviceGray" ? 1 : name == "/DeviceRGB" ? 3 : 0;
    }
    if (colorSpace.isArray() && colorSpace.getArrayNItems() == 2 && colorSpace.getArrayItem(0).isName() &&
        colorSpace.getArrayItem(0).getName() == "/ICCBased" && colorSpace.getArrayItem(1).isStream()) {
        // The profile stream states its component count in /N; a CMYK profile has 4 and so gives
        // 0, which leaves the picture alone.
        QPDFObjectHandle n = colorSpace.getArrayItem(1).getDict().getKey("/N");
        const long long components = n.isInteger() ? n.getIntValue() : 0;
        return components == 1 || components == 3 ? int(components) : 0;
    }
    return 0;
}

// A filter may be a bare name or an array. A chain of two filters does not match, because its raw
// bytes are not yet in the format of the last one.
bool isSingleFilter(QPDFObjectHandle filter, const char *name)
{
    if (filter.isName())
        return filter.getName() == name;
    return filter.isArray() && filter.getArrayNItems() == 1 && filter.getArrayItem(0).isName() &&
           filter.getArrayItem(0).getName() == name;
}

// The picture's pixels, or a null image when this is no picture to touch.
QImage decodedPicture(QPDFObjectHandle image)
{
    QPDFObjectHandle dict = image.getDict();
    // A missing key reads as null, which is no boolean, so it counts as false.
    const auto flag = [&dict](const char *key) { return dict.getKey(key).isBool() && dict.getKey(key).getBoolValue(); };
    // Masks and pictures whose colours are matched exactly (colour-key masks, decode arrays) would change
    // meaning under lossy compression.
    if (flag("/ImageMask") || dict.hasKey("/Mask") || dict.hasKey("/Decode") || dict.hasKey("/SMaskInData"))
        return {};
    const int components = plainComponents(dict.getKey("/ColorSpace"));
    QPDFObjectHandle widthValue = dict.getKey("/Width");
    QPDFObjectHandle heightValue = dict.getKey("/Height");
    if (components == 0 || !widthValue.isInteger() || !heightValue.isInteger())
        return {};
    const long long width = widthValue.getIntValue();
    const long long height = heightValue.getIntValue();
    // Bounds the memory for decoding: 10000 by 10000 just passes. Sides of at least 1 also keep
    // targetSize from dividing by zero.
    if (width < 1 || height < 1 || width * height > 100'000'000)
        return {};

    if (isSingleFilter(dict.getKey("/Filter"), "/DCTDecode")) {
        const std::shared_ptr<Buffer> raw = image.getRawStreamData();
        QImage decoded = QImage::fromData(raw->getBuffer(), int(raw->getSize()), "JPEG");
        // A failed decode gives a null image of 0 by 0, so this check catches it along with a JPEG
        // whose size contradicts the dictionary.
        if (decoded.width() != width || decoded.height() != height)
            return {};
        // The colour space entry is kept when the picture is replaced, so the pixels follow its
        // component count rather than that of the JPEG.
        return decoded.convertToFormat(components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    }
    QPDFObjectHandle bits = dict.getKey("/BitsPerComponent");
    if (!bits.isInteger() || bits.getIntValue() != 8)
        return {};
    std::shared_ptr<Buffer> data;
    try {
        data = image.getStreamData(qpdf_dl_generalized);
    } catch (const std::exception &) {
        return {}; // a filter qpdf cannot undo (JBIG2, CCITT, JPEG 2000): left as it is
    }
    const qsizetype rowBytes = qsizetype(width) * components;
    // The image below reads straight from this buffer, so too little data would be read past its
    // end. 100 by 50 RGB pixels need 300 * 50 = 15000 bytes; surplus bytes are ignored.
    if (qsizetype(data->getSize()) < rowBytes * height)
        return {};
    // The row length is passed because PDF rows are packed, while QImage would otherwise assume
    // rows padded to 4 bytes.
    const QImage view(data->getBuffer(), int(width), int(height), rowBytes,
                      components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // The view only borrows the buffer, which may be freed on return, so the pixels must be
    // copied.
    return view.copy();
}

// An empty result means the encoder failed; compressPage then keeps the picture as it was.
QByteArray jpegBytes(const QImage &image, double quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Qt counts quality from 0 to 100, so 0.6 becomes 60; values outside 0 to 1 are clamped.
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    writer.setOptimizedWrite(true);
    return writer.write(image) ? bytes : QByteArray();
}

// The pixel size a picture drawn at `drawn` points needs at `settings`, never more than it has.
QSize targetSize(const QSize &pixels, const QSizeF &drawn, const PdfImageSettings &settings)
{
    // One scale serves both sides, the smaller of the two ratios. 3000 by 1800 pixels drawn at 360
    // by 216 points are 5 by 3 inches; at 150 dpi that is 750 by 450 pixels, a scale of 0.25.
    double scale = std::min(drawn.width() / 72.0 * settings.dpi / pixels.width(),
                            drawn.height() / 72.0 * settings.dpi / pixels.height());
    // The longest side is capped as well: 4800 by 3200 pixels with a maxSide of 2400 gives at most
    // 0.5, so 2400 by 1600.
    scale = std::min(scale, double(settings.maxSide) / std::max(pixels.width(), pixels.height()));
    // Written as a negation so that a scale that is not a number also keeps the original size.
    if (!(scale < 1.0))
        return pixels;
    // Rounding up avoids falling below the wanted resolution, and the minimum of 1 covers a
    // picture drawn at zero size.
    return QSize(std::max(1, int(std::ceil(pixels.width() * scale))), std::max(1, int(std::ceil(pixels.height() * scale))));
}

} // namespace

struct PdfImageCompressor::Private {
    PdfStructure document;
    /// Pictures already handled, so one drawn on several pages is compressed once.
    std::set<QPDFObjGen> done;

    explicit Private(PdfStructure document) : document(std::move(document)) {}
};

PdfImageCompressor::PdfImageCompressor(PdfStructure document) : d(std::make_unique<Private>(std::move(document))) {}
// The moves and the destructor are defaulted here because unique_ptr needs the complete Private to
// delete it.
PdfImageCompressor::PdfImageCompressor(PdfImageCompressor &&other) noexcept = default;
PdfImageCompressor &PdfImageCompressor::operator=(PdfImageCompressor &&other) noexcept = default;
PdfImageCompressor::~PdfImageCompressor() = default;

int PdfImageCompressor::pageCount() const { return d->document.pageCount(); }

int PdfImageCompressor::compressPage(int index, const PdfImageSettings &settings)
{
    const QString operation = QStringLiteral("compress pictures");
    auto &pages = d->document.d->pages;
    if (index < 0 || index >= int(pages.size()))
        throw PdfError(d->document.path(), operation, QStringLiteral("there is no page %1").arg(index + 1));
    QPDFPageObjectHelper &page = pages[std::size_t(index)];
    std::map<std::string, QPDFObjectHandle> images;
    DrawnSizes drawn;
    try {
        images = page.getImages();
        // Without pictures the content stream need not be parsed at all.
        if (images.empty())
            return 0;
        page.parseContents(&drawn);
    } catch (const std::exception &error) {
        throw PdfError(d->document.path(), operation,
                       QStringLiteral("page %1: %2").arg(index + 1).arg(QString::fromUtf8(error.what())));
    }

    int replaced = 0;
    for (auto &[name, image] : images) {
        const auto size = drawn.sizes.find(name);
        // A page's resources may list pictures it never paints. The order of the tests matters:
        // such a picture is skipped before it is marked as done, so another page that draws it can
        // still handle it. One that is marked and then declined is not tried again.
        if (size == drawn.sizes.end() || !image.isStream() || !d->done.insert(image.getObjGen()).second)
            continue;
        try {
            const QImage pixels = decodedPicture(image);
            if (pixels.isNull())
                continue;
            const QSize target = targetSize(pixels.size(), size->second, settings);
            const QImage scaled =
                target == pixels.size() ? pixels : pixels.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QByteArray jpeg = jpegBytes(scaled, settings.jpegQuality);
            // The comparison is with the stored, still encoded bytes, so a replacement never makes
            // the picture's data larger, even when no scaling was needed.
            if (jpeg.isEmpty() || jpeg.size() >= qsizetype(image.getRawStreamData()->getSize()))
                continue;
            QPDFObjectHandle dict = image.getDict();
            image.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                                    QPDFObjectHandle::newNull());
            // The dictionary must describe the new JPEG, whose size may have changed and whose
            // samples have 8 bits.
            dict.replaceKey("/Width", QPDFObjectHandle::newInteger(scaled.width()));
            dict.replaceKey("/Height", QPDFObjectHandle::newInteger(scaled.height()));
            dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
            dict.removeKey("/DecodeParms");
            ++replaced;
        } catch (const std::exception &error) {
            // One failing picture ends the whole page, but those replaced before it stay replaced
            // in the document.
            throw PdfError(d->document.path(), operation,
                           QStringLiteral("page %1, picture %2: %3")
                               .arg(index + 1)
                               .arg(QString::fromStdString(name), QString::fromUtf8(error.what())));
        }
    }
    return replaced;
}

void PdfImageCompressor::write(const QString &path) const
{
    // The generalized decode level undoes filters such as Flate so the streams can be packed
    // again, but not DCT, so the JPEG data passes through unchanged.
    QpdfSupport::writeFile(*d->document.d->qpdf, path, QStringLiteral("write compressed copy"), [](QPDFWriter &writer) {
        writer.setPreserveEncryption(false);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setCompressStreams(true);
        writer.setRecompressFlate(true);
        writer.setDecodeLevel(qpdf_dl_generalized);
    });
}
