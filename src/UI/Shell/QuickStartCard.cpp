/*
 * Supplies the home view's fixed quick starts and draws each one as a clickable glass card.
 * `cards` pairs the entries of `table` with the tools it is given, such as those from
 * `listedTools`, and drops an entry whose tool is not among them. A card takes its texts and tile
 * from the quick start and leaves the click to the callback. Its height depends on its width,
 * since the line under the title can wrap.
 */
#include "UI/Shell/QuickStartCard.h"

#include "UI/Components/CategoryTile.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/FileKind.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"

#include <QPainter>

#include <algorithm>
#include <QVBoxLayout>

namespace {

// Shared by the button's own radius and the painted glass, so that both follow the same corners.
constexpr double radius = 18;

} // namespace

namespace QuickStarts {

const QList<QuickStart> &table()
{
    // Built on the first call and kept for the program's life, which is what makes returning a
    // reference valid.
    static const QList<QuickStart> starts{
        {ToolIds::videoCompress, QStringLiteral("Shrink a video"),
         QStringLiteral("Under 16 MB for WhatsApp, in one click"), ToolCategory::video},
        {ToolIds::imageConvert, QStringLiteral("HEIC to JPG"),
         QStringLiteral("iPhone photos that open everywhere"), ToolCategory::images},
        {ToolIds::pdfPages, QStringLiteral("Merge PDFs"), QStringLiteral("Drag pages into one document"),
         ToolCategory::pdf},
        {ToolIds::videoSubtitles, QStringLiteral("Add subtitles"),
         QStringLiteral("Captions written on your computer"), ToolCategory::ai},
    };
    return starts;
}

QList<Tool> listedTools()
{
    QList<Tool> tools;
    for (const FileKind kind : {FileKind::video, FileKind::audio, FileKind::image, FileKind::pdf, FileKind::document})
        tools += ToolCatalog::listed(kind, ToolCatalog::listsPlannedTools);
    return tools;
}

QList<std::pair<QuickStart, Tool>> cards(const QList<Tool> &listed)
{
    QList<std::pair<QuickStart, Tool>> result;
    for (const QuickStart &start : table()) {
        // The search stops at the first match, so a tool listed under two file kinds still gives
        // one card.
        const auto found = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const Tool &tool) { return tool.id == start.id; });
        if (found != listed.cend())
            result.append({start, *found});
    }
    return result;
}

} // namespace QuickStarts

QuickStartCard::QuickStartCard(const QuickStart &start, std::function<void()> action, QWidget *parent)
    : pv::Button(parent)
{
    setObjectName(QStringLiteral("quickStart.") + start.id);
    setRadius(radius);
    setAccessibleName(start.title + QStringLiteral(". ") + start.line);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The layout asks `heightForWidth` only when the size policy carries this flag as well.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(0);
    layout->addWidget(new CategoryTile(start.category, 30, this), 0, Qt::AlignLeft | Qt::AlignTop);
    // The nearest tokens of the scale: 13 semibold for the title, 12.5 regular for the line.
    auto *title = new pv::Label(start.title, pv::TypeToken::bodyStrong, this);
    title->setObjectName(QStringLiteral("quickStart.title"));
    title->setColor(Palette::fg);
    layout->addSpacing(12);
    layout->addWidget(title);
    auto *line = new pv::Label(start.line, pv::TypeToken::small, this);
    line->setObjectName(QStringLiteral("quickStart.line"));
    line->setColor(Palette::fg2);
    line->setMaxLines(0);
    layout->addSpacing(3);
    layout->addWidget(line);
    layout->addStretch();

    // The callback is moved into the connection and lives as long as it does; an empty one makes
    // the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

bool QuickStartCard::hasHeightForWidth() const
{
    return true;
}

int QuickStartCard::heightForWidth(int width) const
{
    // The larger value wins: content needing 90 px still gives a card of 116, and content needing
    // 140 gives 140.
    return std::max(minimumCardHeight, layout()->totalHeightForWidth(width));
}

QSize QuickStartCard::minimumSizeHint() const
{
    // Only the width comes from the button; the height is the fixed minimum, leaving growth for
    // wrapped text to `heightForWidth`.
    return {pv::Button::minimumSizeHint().width(), minimumCardHeight};
}

void QuickStartCard::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, as Qt allows only one
        // active painter on a widget. The glass comes first so that the button's own painting
        // lands on top.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintGlass(painter, this, QRectF(rect()), {pv::GlassSpec::Shape::rounded, radius, false, false});
    }
    pv::Button::paintEvent(event);
}
