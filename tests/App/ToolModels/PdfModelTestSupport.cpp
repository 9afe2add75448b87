#include "PdfModelTestSupport.h"

#include "Support/PdfFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace PdfModelTestSupport {

void ScriptedPrompt::promptPassword(const QUrl &file, bool, Answer answer)
{
    askedFiles << file;
    std::optional<QString> text;
    if (!m_answers.empty()) {
        text = std::move(m_answers.front());
        m_answers.pop_front();
    }
    answer(std::move(text));
}

void ScriptedPrompt::announceWrongPassword(const QUrl &, std::function<void()> dismissed)
{
    dismissed();
}

FileItem item(const QString &path, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, QFileInfo(path).size());
}

bool writeAnnotatedPdf(const QString &path, const QByteArray &subtype)
{
    // The position in this list sets the object number: index 0 becomes object 1. References such
    // as "3 0 R" depend on that order.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /" + subtype + " /Rect [20 20 60 40] /QuadPoints [20 40 60 40 20 20 60 20] "
                                                 "/Contents (A note) /C [1 1 0] >>",
    };
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // Taken before the object is appended, so it points at the object's first byte; the first
        // is 9, the length of the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects.at(index) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0, so four objects give "0 5".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes long, which is why a space stands before the line break.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    // Closing flushes the buffered bytes, which qpdf needs to find on disk.
    file.close();
    return PdfFixtures::qpdfCheck(path);
}

BatchWatch::BatchWatch(JobRunner &runner, std::function<void()> calledAtStart)
{
    QObject::connect(&runner, &JobRunner::isRunningChanged, &m_context, [this, &runner, calledAtStart] {
        if (!runner.isRunning())
            return;
        ++batches;
        if (!firstBatch)
            firstBatch = runner.items();
        if (calledAtStart)
            calledAtStart();
    });
}

bool waitUntilFinished(JobRunner &runner)
{
    // Not running alone would also hold before a batch has begun. The limit is two minutes.
    return QTest::qWaitFor([&] { return runner.isFinished() && !runner.isRunning(); }, 120'000);
}

} // namespace PdfModelTestSupport
