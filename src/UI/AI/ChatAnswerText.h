#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QTextDocument;
class QUrl;

/// How a chat answer is shown: the model's text read as a small set of inline Markdown (**bold**, *italic*,
/// `code`) and its page citations ("[p. 2]", "[P2]", "[p.12]") turned into links to those pages. Nothing in
/// the text is read as HTML and no other link is made: a citation outside the document's pages, a Markdown
/// link and a bare URL all stay plain text, so a PDF cannot steer the answer into opening anything. Pure;
/// any thread for `runs`, the GUI thread for `build`.
namespace ChatAnswerText {

/// The link scheme of a citation: "pellovane-page://2".
inline constexpr auto pageScheme = "pellovane-page";

/// One stretch of an answer with one look.
struct Run {
    QString text;
    bool bold = false;
    bool italic = false;
    bool code = false;
    /// The cited page (1…pageCount) of a citation link.
    std::optional<int> page;

    friend bool operator==(const Run &, const Run &) = default;
};

/// The runs of `answer` for a document of `pageCount` pages. A citation becomes a space and the link text
/// "[p. N]"; one whose page lies outside 1…pageCount stays as written.
QList<Run> runs(const QString &answer, int pageCount);

/// The page a clicked link names: a citation URL whose host is a page within 1…pageCount, else nothing.
std::optional<int> citedPage(const QString &url, int pageCount);
/// The same for a clicked link as the text view hands it over.
std::optional<int> citedPage(const QUrl &url, int pageCount);

/// The application's family at `px` logical pixels and `weight`, for the chat's plain system-font texts.
QFont font(double px, QFont::Weight weight);

/// Fills `document` with `runs` through text cursors (never HTML): citations in the ember colour on the
/// soft ember background at 11.5 px, semibold, linked to their page; `dark` picks the colours' scheme.
void build(QTextDocument &document, const QList<Run> &runs, bool dark);

} // namespace ChatAnswerText
