// Every tool's strip in the real main window at its smallest and at its default size: the main button's title
// and the strip's segment titles are shown whole, never cut or elided. At the smallest size each strip is also
// rendered into <build>/gallery/strip-<tool>.png for a person to look at.

#include "UI/Gallery/WindowFitFixture.h"

#include "UI/Strips/MainButton.h"

#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

/// Empty when `title` (a shown label) has room for its whole text and lies whole inside every ancestor up to
/// `window`; otherwise what cuts it.
QString cut(const pv::Label *title, const QWidget *window)
{
    const QString name = QStringLiteral("\"%1\"").arg(title->text());
    if (title->width() < title->sizeHint().width())
        return QStringLiteral("%1 is %2 px wide for a text of %3 px")
            .arg(name)
            .arg(title->width())
            .arg(title->sizeHint().width());
    if (const QString by = clippedBy(title, window); !by.isEmpty())
        return name + QStringLiteral(": ") + by;
    return {};
}

class StripTitleFit : public WindowFitTest {
protected:
    /// The shown titles of main buttons and strip segments.
    QList<pv::Label *> shownTitles() const
    {
        QList<pv::Label *> titles;
        for (const char *name : {"mainButton.title", "glassSegmented.title"})
            for (pv::Label *title : window->findChildren<pv::Label *>(QLatin1String(name)))
                if (title->isVisibleTo(window.get()))
                    titles << title;
        return titles;
    }
};

TEST_F(StripTitleFit, EveryStripShowsItsMainButtonAndSegmentTitlesWhole)
{
    QSet<QString> measured;
    for (const Tool &tool : ToolCatalog::builtTools()) {
        openWith(tool.id, {fileOf(ownKind(tool))});
        for (const QSize size : {smallestWindow, standardWindow}) {
            fit(size);
            const std::string at = QStringLiteral("%1 at %2×%3").arg(tool.id).arg(size.width()).arg(size.height()).toStdString();
            if (size == smallestWindow)
                shoot(QStringLiteral("strip-") + tool.id);
            const QList<pv::Label *> titles = shownTitles();
            if (!titles.isEmpty())
                measured << tool.id;
            for (const pv::Label *title : titles)
                EXPECT_EQ(cut(title, window.get()).toStdString(), "") << at;
        }
    }
    // Tools that wait for a model show their setup instead of a strip; the others were all measured.
    for (const char *id : {"video.compress", "ai.transcribe", "video.subtitles", "audio.trim"})
        EXPECT_TRUE(measured.contains(QLatin1String(id))) << id;
}

} // namespace
