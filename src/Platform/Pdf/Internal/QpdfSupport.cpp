#include "Platform/Pdf/Internal/QpdfSupport.h"

#include "Platform/Core/OutputFile.h"
#include "Platform/Pdf/PdfError.h"

#include <qpdf/Pipeline.hh>

#include <QFile>

namespace QpdfSupport {

std::shared_ptr<QPDF> makeQuietQpdf()
{
    auto qpdf = std::make_shared<QPDF>();
    qpdf->setSuppressWarnings(true);
    return qpdf;
}

namespace {

/// The end of qpdf's pipeline chain: the bytes go into an OutputFile, which checks every write and the close
/// (qpdf's own file output lets a failed final flush pass). A refused write stops qpdf at once.
class OutputPipeline : public Pipeline {
public:
    explicit OutputPipeline(OutputFile &file) : Pipeline("output file", nullptr), m_file(file) {}
    void write(unsigned char const *data, size_t length) override
    {
        const auto size = static_cast<qint64>(length);
        if (m_file.write(reinterpret_cast<const char *>(data), size) != size)
            m_file.throwIfFailed();
    }
    void finish() override {}

private:
    OutputFile &m_file;
};

} // namespace

void writeFile(QPDF &qpdf, const QString &path, const QString &operation,
               const std::function<void(QPDFWriter &)> &configure)
{
    // qpdf reports its failures (a stream it cannot read back, a damaged object) as exceptions derived from
    // std::exception, the file's as Error with the system's error number; each becomes this layer's error.
    // Nothing is left at `path` on failure: a half-written file is no use to anyone, and a file that was
    // there (the empty one a caller made to claim the name) was to be replaced anyway.
    const auto removeLeftover = [&path] { QFile::remove(path); };
    try {
        OutputFile file(path, OutputFile::Existing::replace);
        OutputPipeline pipeline(file);
        {
            QPDFWriter writer(qpdf);
            writer.setOutputPipeline(&pipeline);
            if (configure)
                configure(writer);
            writer.write();
        }
        file.commit();
    } catch (const Error &failure) {
        removeLeftover();
        throw PdfError(path, operation, failure.detail(), failure.errorNumber());
    } catch (const std::exception &error) {
        removeLeftover();
        throw PdfError(path, operation, QString::fromUtf8(error.what()));
    }
}

} // namespace QpdfSupport
