#pragma once

#include "DesignSystem/Typography.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QWidget;

namespace pv {
class LabelText;
}

/// Where the parts of a clip's row in the merge list lie and how they are drawn, shared by the live
/// `MergeClipRow`, which places its widgets by it, and the list's painted rows, which draw the same parts the
/// way those widgets paint themselves, so the two agree to the pixel. A row is its place in the order, the
/// thumbnail, the name over the facts, the reorder grip and the remove button, 16 points in from the sides and
/// 12 from the top and bottom. GUI thread (fonts and the style).
namespace MergeClipRowLook {

constexpr int padX = 16;
constexpr int padY = 12;
constexpr int spacing = 12;     ///< between the parts
constexpr int spacerMin = 12;   ///< the least room between the texts and the grip, besides the spacing
constexpr int lineSpacing = 4;  ///< between the name and the facts
constexpr int numberMinWidth = 16;
constexpr QSize thumbnailSize{72, 44};
constexpr int thumbnailRadius = 6;
/// The points a thumbnail is asked at: the cache's middle size, which the other views of a clip share.
/// (Asking at the tile's own size, the smallest bucket, made a drop of 200 clips slower, not faster.)
constexpr double thumbnailRequestSize = 320;
constexpr int gripSize = 14;
constexpr int removeSize = 20;
/// Every row's height: the thumbnail and the padding.
constexpr int rowHeight = 2 * padY + 44;

inline constexpr pv::TypeToken numberToken = pv::TypeToken::secondary;
inline constexpr pv::TypeToken nameToken = pv::TypeToken::bodyEmphasis;
inline constexpr pv::TypeToken factsToken = pv::TypeToken::secondary;
/// The grip's symbol.
QString gripSymbol();

/// The parts of a row whose outline is `row` and whose place in the order reads `number`.
struct Parts {
    QRect number;
    QRect thumbnail;
    QRect name;
    QRect facts;
    QRect grip;
    QRect remove;
};
Parts parts(const QRect &row, const QString &number);

/// The narrowest a row can be without its fixed parts overlapping.
int minimumWidth(const QString &number);

/// What a row shows.
struct Content {
    int position = 0;
    QString name;
    QString facts;
};

/// The one-line texts of painted rows, laid out once and drawn again until their inputs change. At most a
/// few hundred are kept: past that they are dropped and laid out again as they paint.
class Texts {
public:
    Texts();
    ~Texts();
    Texts(const Texts &) = delete;
    Texts &operator=(const Texts &) = delete;

    /// Draws `text` in `token` into `area` as a `pv::Label` of that token, elided by `elide`, would draw it.
    void draw(QPainter &painter, const QWidget *style, const QRect &area, const QString &text, pv::TypeToken token,
              Qt::TextElideMode elide, bool monoDigits);

private:
    static constexpr qsizetype mostKept = 400;
    QHash<QString, std::shared_ptr<pv::LabelText>> m_kept;
};

/// The lines a row draws across its top: the hair above every row but the first, and the accent line of a
/// drop target.
void paintRules(QPainter &painter, const QWidget *style, const QRect &row, int position, bool targeted);

/// Paints a whole row into `row` as the live row looks with its widgets: the rules, the number, the
/// thumbnail tile (`thumbnail`, or the video symbol until it is in), the texts, the grip and the remove
/// button. Colours come from `style`'s palette.
void paint(QPainter &painter, const QWidget *style, const QRect &row, const Content &content,
           const std::optional<QImage> &thumbnail, bool targeted, Texts &texts);

} // namespace MergeClipRowLook
