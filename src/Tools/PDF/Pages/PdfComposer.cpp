/*
 * Plans output PDFs from the page editor's state and writes them one at a time. compositions works
 * purely on values: it groups page specs by output mode and gives each group a name and a
 * representative source. write then takes one such composition, opens its sources as they are
 * first needed, appends the pages in order to an assembly, and saves that. Failures of the PDF
 * library are turned into ToolError with a sentence for the user.
 */
#include "Tools/PDF/Pages/PdfComposer.h"

#include "Engine/ToolError.h"
#include "Platform/Pdf/PdfAssembly.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Pdf/PdfStructure.h"

#include <QFileInfo>

#include <map>

namespace PdfComposer {

namespace {

using PageGroup = QList<PdfPageSpec>;

PdfComposition composition(QString name, PageGroup pages, QUrl representative)
{
    return PdfComposition{QUuid::createUuid(), std::move(name), std::move(pages), std::move(representative)};
}

PageGroup specsOf(const QList<PdfPageRef> &pages)
{
    PageGroup specs;
    for (const PdfPageRef &page : pages)
        specs.append(page.spec());
    return specs;
}

// One composition per group of `document`: its plain name when there is one group, else "<name> part <k>".
void appendParts(QList<PdfComposition> &out, const PdfEditorDoc &document, const QList<PageGroup> &groups)
{
    for (qsizetype k = 0; k < groups.size(); ++k) {
        const QString name =
            groups.size() == 1 ? document.name : QStringLiteral("%1 part %2").arg(document.name).arg(k + 1);
        out.append(composition(name, groups[k], document.sourceURL));
    }
}

// Cuts the pages into runs of size, the last one shorter when they don't divide evenly: 7 pages by
// 3 give 3, 3 and 1. size must be above zero, because the loop advances by it. No pages give no
// groups.
QList<PageGroup> chunks(const QList<PdfPageRef> &pages, int size)
{
    QList<PageGroup> groups;
    for (qsizetype start = 0; start < pages.size(); start += size)
        groups.append(specsOf(pages.mid(start, size)));
    return groups;
}

// Starts a new group at each selected page. With pages A B C D and A and C selected, the groups
// are A B and C D.
QList<PageGroup> splitAtSelection(const QList<PdfPageRef> &pages, const QSet<QUuid> &selection)
{
    QList<PageGroup> groups;
    PageGroup current;
    for (const PdfPageRef &page : pages) {
        // The emptiness test keeps a selected first page from producing an empty group ahead of
        // it.
        if (selection.contains(page.id) && !current.isEmpty()) {
            groups.append(current);
            current.clear();
        }
        current.append(page.spec());
    }
    if (!current.isEmpty())
        groups.append(current);
    return groups;
}

QString unreadableMessage()
{
    return QStringLiteral("One of these PDFs couldn\u2019t be read.");
}

QString uncopiableMessage()
{
    return QStringLiteral("A page couldn\u2019t be copied from one of these PDFs.");
}

// Returns the structure for url, opening it on first use and reusing it for later pages. std::map
// keeps references to its elements valid while others are inserted, so the result holds for as
// long as opened does.
const PdfStructure &openedSource(std::map<QUrl, PdfStructure> &opened, const QUrl &url,
                                 const QHash<QUrl, QString> &passwords)
{
    if (const auto found = opened.find(url); found != opened.end())
        return found->second;
    if (!url.isLocalFile())
        throw ToolError(unreadableMessage(), QStringLiteral("not a local file: %1").arg(url.toString()));
    const auto password = passwords.constFind(url);
    try {
        PdfStructure source = PdfStructure::open(
            url.toLocalFile(), password != passwords.cend() ? std::optional<QString>(*password) : std::nullopt);
        // Stored only after a successful open, so a failed source leaves no entry in the map.
        return opened.emplace(url, std::move(source)).first->second;
    } catch (const PdfPasswordError &) {
        // This handler stands ahead of the PdfError one so that a locked file gets its own advice
        // instead of the general unreadable message.
        throw ToolError(QStringLiteral("This PDF is still locked. Open it with its password, then try again."));
    } catch (const PdfError &error) {
        throw ToolError(unreadableMessage(), error);
    }
}

} // namespace

bool hasFormFields(const PdfDocument &document)
{
    return document.hasFormFields();
}

bool hasBookmarks(const PdfDocument &document)
{
    return document.hasBookmarks();
}

QStringList warnings(bool hasFormFields, bool hasBookmarks)
{
    QStringList lines;
    if (hasFormFields)
        lines.append(QStringLiteral(
            "Form fields can\u2019t be kept when pages are rearranged \u2014 they\u2019ll be saved as static boxes."));
    if (hasBookmarks)
        lines.append(QStringLiteral("Bookmarks aren\u2019t carried into the new PDF."));
    return lines;
}

QList<PdfComposition> compositions(const QList<PdfEditorDoc> &docs, const QSet<QUuid> &selection,
                                   const PdfPagesOptions &options)
{
    QList<PdfComposition> out;
    switch (options.mode) {
    case PdfOutputMode::mergeOne: {
        PageGroup all;
        for (const PdfEditorDoc &document : docs)
            all.append(specsOf(document.pages));
        // A non-empty page list means at least one document exists, so docs.first() is valid here.
        // A single document keeps its name; several become "Merged", represented by the first
        // one's file.
        if (!all.isEmpty())
            out.append(composition(docs.size() == 1 ? docs.first().name : QStringLiteral("Merged"), all,
                                   docs.first().sourceURL));
        break;
    }
    case PdfOutputMode::separateDocs:
        for (const PdfEditorDoc &document : docs) {
            // Documents without pages are skipped, because write refuses a composition with no
            // pages.
            if (!document.pages.isEmpty())
                out.append(composition(document.name, specsOf(document.pages), document.sourceURL));
        }
        break;
    case PdfOutputMode::extractSelected: {
        // Walks the documents rather than the selection, since a QSet has no order; picked pages
        // thus come out in editor order, across all documents.
        PageGroup picked;
        for (const PdfEditorDoc &document : docs) {
            for (const PdfPageRef &page : document.pages) {
                if (selection.contains(page.id))
                    picked.append(page.spec());
            }
        }
        // The representative is the first document's file, even when the picked pages all come
        // from later ones.
        if (!picked.isEmpty())
            out.append(composition(QStringLiteral("Extracted pages"), picked, docs.first().sourceURL));
        break;
    }
    case PdfOutputMode::splitEveryN:
        for (const PdfEditorDoc &document : docs)
            appendParts(out, document, chunks(document.pages, options.splitEveryPages()));
        break;
    case PdfOutputMode::splitBySelection:
        // With none of a document's pages selected, the whole document forms one group and keeps
        // its plain name. A document without pages adds nothing.
        for (const PdfEditorDoc &document : docs)
            appendParts(out, document, splitAtSelection(document.pages, selection));
        break;
    }
    return out;
}

qint64 write(const PdfComposition &composition, const QUrl &destination, const QHash<QUrl, QString> &passwords)
{
    if (composition.pages.isEmpty())
        throw ToolError(QStringLiteral("There are no pages to save."));
    // Declared before output, so the opened sources are destroyed after the assembly that copied
    // from them.
    std::map<QUrl, PdfStructure> opened;
    PdfAssembly output;
    for (const PdfPageSpec &spec : composition.pages) {
        const PdfStructure &source = openedSource(opened, spec.sourceURL, passwords);
        // Checked on the 64-bit index before it is narrowed to int. A source of 5 pages accepts 0
        // to 4.
        if (spec.sourceIndex < 0 || spec.sourceIndex >= source.pageCount())
            throw ToolError(uncopiableMessage(), QStringLiteral("page %1 of %2 is out of range")
                                                     .arg(spec.sourceIndex)
                                                     .arg(source.path()));
        try {
            // Whole turns are dropped, so 450 becomes 90 and the value fits an int; a negative
            // rotation keeps its sign, as -90 does.
            output.appendPage(source, int(spec.sourceIndex), int(spec.rotation % 360));
        } catch (const PdfError &error) {
            throw ToolError(uncopiableMessage(), error);
        }
    }
    const QString path = destination.toLocalFile();
    try {
        output.write(path);
    } catch (const PdfError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn\u2019t write the new PDF."), error);
    }
    return QFileInfo(path).size();
}

} // namespace PdfComposer
