/*
 * Builds the row for a finished batch: the results folder as a button, a button that removes
 * failed files and one that reveals the outputs. The container gets a factory instead of a
 * finished row, and each row it makes connects itself to the runner and reads the current results
 * at once. Later signals rewrite the texts and visibility in place. A click reads the runner
 * afresh and passes the work to the context or its desktop.
 */
#include "UI/Strips/BatchDoneStrip.h"

#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripContext.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripRow.h"
#include "UI/Strips/StripTexts.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "Engine/JobRunner.h"
#include "Platform/Desktop/Desktop.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

// The results folder on its inset plate; the whole plate is the click target.
class FolderButton final : public QAbstractButton {
public:
    explicit FolderButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("batchDoneStrip.folder"));
        // Tab reaches the button but a click does not focus it, so clicking does not bring up the
        // ring drawn in paintEvent().
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        row->setSpacing(8);
        row->addWidget(new pv::SymbolView(QStringLiteral("folder"), 13, Palette::fg2, this));
        text = new pv::Label({}, pv::TypeToken::bodyStrong, this);
        text->setObjectName(QStringLiteral("batchDoneStrip.folderText"));
        text->setColor(Palette::fg);
        // The end of a path names the folder, so a path that is too long loses its start.
        text->setElide(Qt::ElideLeft);
        // Ignored lets the layout make the label narrower than its text; otherwise a long path
        // would hold the row open instead of being shortened.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1);
    }

    QSize sizeHint() const override
    {
        // The layout counts an Ignored label as zero wide, so the text width is added by hand: 40
        // for the side margins, 8 for the gap and 13 for the symbol. A text 100 px wide gives 161.
        return {40 + 8 + 13 + text->sizeHint().width(), 44};
    }
    // The fixed 61 px plus 24 px for text give 85, however long the path is.
    QSize minimumSizeHint() const override { return {40 + 8 + 13 + 24, 44}; }

    pv::Label *text;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
        if (hasFocus()) {
            painter.setPen(QPen(Palette::accent, 2));
            // The 2 px pen is centred on its path, so an inset of 1 px keeps the whole stroke
            // inside the widget. The radius drops from 13 to 12 to stay parallel to the plate's
            // corner.
            painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 12));
        }
    }
};

// Gives one URL per result in the same order, duplicates included; no results give an empty list.
QList<QUrl> outputUrls(const QList<FileResult> &results)
{
    QList<QUrl> urls;
    for (const FileResult &result : results)
        urls.append(result.outputURL);
    return urls;
}

// One variant of the finished row; it follows the runner itself.
class DoneRow final : public QWidget {
public:
    DoneRow(StripContext &context, JobRunner *runner, QWidget *parent)
        : QWidget(parent), m_context(context), m_runner(runner)
    {
        setObjectName(QStringLiteral("batchDoneStrip.row"));
        QHBoxLayout *row = makeStripRow(this);
        // refresh() uses m_folder without a check, so this builder has to run before the refresh()
        // that ends the constructor.
        row->addWidget(new StripGroup(BatchDoneStrip::tr("Saved to"), [this](QWidget *groupParent) {
            m_folder = new FolderButton(groupParent);
            connect(m_folder, &QAbstractButton::clicked, this, &DoneRow::openFolder);
            return m_folder;
        }, this), 1);
        row->addStretch(0);

        MainButton::Spec remove;
        // The count of 2 is only a starting title: refresh() hides the button or sets the real
        // count before the constructor ends.
        remove.title = StripTexts::removeFailedTitle(2);
        remove.style = MainButton::Style::ghost;
        remove.hint = std::nullopt;
        remove.action = [this] {
            if (m_runner)
                m_context.removeFailedFiles(*m_runner);
        };
        m_remove = new MainButton(remove, this);
        m_remove->setObjectName(QStringLiteral("batchDoneStrip.remove"));
        row->addWidget(m_remove);

        MainButton::Spec reveal;
        reveal.title = BatchDoneStrip::tr("Show in Files");
        reveal.hint = std::nullopt;
        reveal.action = [this] { revealOutputs(); };
        auto *show = new MainButton(reveal, this);
        show->setObjectName(QStringLiteral("batchDoneStrip.show"));
        row->addWidget(show);

        connect(runner, &JobRunner::itemsChanged, this, &DoneRow::refresh);
        connect(runner, &JobRunner::itemChanged, this, &DoneRow::refresh);
        // Fills the row from the results already there, since a finished batch may send no further
        // signal.
        refresh();
    }

private:
    void refresh()
    {
        if (!m_runner)
            return;
        const QString folder = StripTexts::folderText(StripTexts::resultsFolder(m_runner->results()), QDir::homePath());
        m_folder->text->setText(folder);
        // The button sets no text of its own, so the full folder text serves as its accessible
        // name and tooltip, even where the label is shortened.
        m_folder->setAccessibleName(folder);
        pv::setPlainToolTip(m_folder, folder);
        // The size hint depends on the label's text, so the parent layout has to be told to ask
        // for it again.
        m_folder->updateGeometry();
        const int failures = m_runner->failureCount();
        m_remove->setVisible(failures > 0);
        // A hidden button keeps its last title: going from 3 failures to 0 only hides it.
        if (failures > 0)
            m_remove->setTitle(StripTexts::removeFailedTitle(failures));
    }

    void openFolder()
    {
        if (!m_runner)
            return;
        // Without any result there is no folder to open.
        if (const std::optional<QString> folder = StripTexts::resultsFolder(m_runner->results()))
            m_context.desktop().open(QUrl::fromLocalFile(*folder));
    }

    void revealOutputs()
    {
        if (!m_runner)
            return;
        const QList<QUrl> urls = outputUrls(m_runner->results());
        // With no results there is nothing to show, and nothing is opened.
        if (!urls.isEmpty())
            m_context.desktop().reveal(urls);
    }

    StripContext &m_context;
    // Turns null when the runner is destroyed; refresh() and the three click actions check it and
    // then do nothing.
    QPointer<JobRunner> m_runner;
    FolderButton *m_folder = nullptr;
    MainButton *m_remove;
};

} // namespace

// The factory holds the context by reference and the runner as a plain pointer, so both must be
// alive whenever the container builds a row.
BatchDoneStrip::BatchDoneStrip(StripContext &context, JobRunner *runner, QWidget *parent)
    : StripContainer([&context, runner](QWidget *parent) { return new DoneRow(context, runner, parent); }, parent)
{
    setObjectName(QStringLiteral("batchDoneStrip"));
}
