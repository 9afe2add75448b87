/*
 * Shows one of two strips in a swap host: a writing row during a run, otherwise a control strip
 * with the selection, page actions, result and main button. Signals from the model, the file list
 * and the runner lead to `PdfPagesStrip::refresh`, which picks the strip and then pushes titles,
 * texts and enabled states into the idle one. It finds those widgets by object name, so the names
 * set by the builders and the names searched for must stay the same. The buttons call the model
 * directly, and the strip follows from its signals.
 */
#include "UI/PDF/PdfPagesStrip.h"

#include "UI/Components/PrimaryActionBar.h"
#include "UI/PDF/PdfPagesPanel.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/CompactHidden.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/StripRow.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Engine/JobRunner.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

/// The selection pill: what is selected, on inset glass; a display only.
class SelectionPill final : public QWidget {
public:
    explicit SelectionPill(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pdfPagesStrip.selection"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        m_text = new pv::Label({}, pv::TypeToken::bodyStrong, this);
        m_text->setFontOverride(14, QFont::DemiBold);
        m_text->setElide(Qt::ElideRight);
        m_text->setObjectName(QStringLiteral("pdfPagesStrip.selectionText"));
        row->addWidget(m_text);
        setFixedHeight(44);
        // With 20 points of margin on each side, the text gets at most 220 points before it is
        // elided.
        setMaximumWidth(260);
    }
    void setText(const QString &text, bool anySelected)
    {
        m_text->setText(text);
        // The accessible name carries the whole text, even where the label shows it shortened.
        m_text->setAccessibleName(text);
        m_text->setColor(anySelected ? Palette::fg : Palette::fg3);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
    }

private:
    pv::Label *m_text;
};

/// A page action: a symbol on a 44-point inset square. Disabled, it is dimmed and takes no clicks at all.
class PageAction final : public QAbstractButton {
public:
    PageAction(const QString &title, const QString &symbol, QWidget *parent) : QAbstractButton(parent), m_title(title)
    {
        // The name comes from the title: "Extract" becomes `pdfPagesStrip.extract`, which
        // `PdfPagesStrip::refresh` searches for. Changing a title without changing that search
        // would leave the button's state unmanaged.
        setObjectName(QStringLiteral("pdfPagesStrip.") + title.toLower());
        setAccessibleName(title);
        setFixedSize(44, 44);
        // Tab reaches the button, but a click does not take the focus away from where it was.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto *icon = new pv::SymbolView(symbol, 15, Palette::fg, this);
        // Presses on the symbol have to land on the button beneath it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignCenter);
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
        // Uses `m_fade`, so it can only come after the effect is made. It also gives the button
        // its first tooltip.
        setOffered(true);
    }
    void setOffered(bool offered)
    {
        setEnabled(offered);
        // A disabled `QAbstractButton` still accepts mouse presses and keeps them from its parent;
        // with this attribute they pass through as if the button were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents, !offered);
        m_fade->setOpacity(offered ? 1.0 : 0.45);
        pv::setPlainToolTip(this, PdfTexts::pageActionHelp(m_title, offered));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
        if (hasFocus()) {
            painter.setPen(QPen(pv::color(this, Palette::fg2), 1, Qt::DashLine));
            // One point in from the edge, with a radius of 12 instead of 13, so the dashed focus
            // line runs parallel to the inset's rounded corners and stays inside the widget.
            painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 12));
        }
    }

private:
    QString m_title;
    QGraphicsOpacityEffect *m_fade;
};

/// One variant of the running row: the percentage, "done", what is written, and Cancel.
class WritingRow final : public QWidget {
public:
    WritingRow(PdfPagesModel &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
    {
        setObjectName(QStringLiteral("pdfPagesStrip.writingRow"));
        QHBoxLayout *row = makeStripRow(this);
        m_progress = new StripProgress({}, this);
        row->addWidget(m_progress, 1);
        auto *stop = new MainButton(MainButton::cancel([&pages] { pages.cancel(); }), this);
        stop->setObjectName(QStringLiteral("pdfPagesStrip.cancel"));
        row->addWidget(stop);
        // Each row follows the runner by itself, so the strip has nothing to push into it during a
        // run. The connections end with the row.
        connect(pages.runner(), &JobRunner::itemChanged, this, &WritingRow::refresh);
        connect(pages.runner(), &JobRunner::itemsChanged, this, &WritingRow::refresh);
        // Fills in the values now, as the first signal may come later.
        refresh();
    }

private:
    void refresh()
    {
        // One reading of the progress feeds both the percentage text and the bar, so the two
        // agree.
        const double fraction = m_pages.runner()->overallProgress();
        m_progress->setValues({QString::number(PdfTexts::progressPercent(fraction)) + u'%', QStringLiteral("done"),
                               PdfTexts::resultText(m_pages.compositions()), fraction});
    }

    PdfPagesModel &m_pages;
    StripProgress *m_progress;
};

// Builds the left part of the idle strip: the selection pill, wrapped in `CompactHidden`, and the
// three page actions. The pill starts without text and the actions start enabled;
// `PdfPagesStrip::refresh` then sets the text and turns Extract and Delete off while nothing is
// selected.
QWidget *leading(PdfPagesModel &pages, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *items = new QHBoxLayout(row);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(16);
    items->addWidget(new CompactHidden([](QWidget *holder) -> QWidget * {
        return new StripGroup(QStringLiteral("Selected"), [](QWidget *p) -> QWidget * { return new SelectionPill(p); }, holder);
    }, row));
    items->addWidget(new StripGroup(QStringLiteral("Page"), [&pages](QWidget *p) -> QWidget * {
        auto *actions = new QWidget(p);
        auto *buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        auto *rotate = new PageAction(QStringLiteral("Rotate"), QStringLiteral("arrow.clockwise"), actions);
        auto *extract = new PageAction(QStringLiteral("Extract"), QStringLiteral("square.and.arrow.down"), actions);
        auto *remove = new PageAction(QStringLiteral("Delete"), QStringLiteral("xmark"), actions);
        QObject::connect(rotate, &QAbstractButton::clicked, actions, [&pages] { pages.rotate(90); });
        QObject::connect(extract, &QAbstractButton::clicked, actions, [&pages] {
            // Extract chooses the mode for good, then writes the selected pages.
            PdfPagesOptions options = pages.options();
            // The mode has to be in the model before `start` is called, as `start` takes no mode
            // of its own. The other options are kept by starting from a copy.
            options.mode = PdfOutputMode::extractSelected;
            pages.setOptions(options);
            pages.start();
        });
        QObject::connect(remove, &QAbstractButton::clicked, actions, [&pages] { pages.deleteSelected(); });
        buttons->addWidget(rotate);
        buttons->addWidget(extract);
        buttons->addWidget(remove);
        return actions;
    }, row));
    return row;
}

} // namespace

PdfPagesStrip::PdfPagesStrip(StripContext &, AppModel &app, PdfPagesModel &pages, QWidget *parent)
    : QWidget(parent), m_app(app), m_pages(pages), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("pdfPagesStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&pages, &PdfPagesModel::docsChanged, gate, &pv::UpdateGate::request);
    connect(&pages, &PdfPagesModel::selectionChanged, gate, &pv::UpdateGate::request);
    // Options refresh the strip at once instead of through the gate; the main button's title
    // depends on the mode.
    connect(&pages, &PdfPagesModel::optionsChanged, this, &PdfPagesStrip::refresh);
    connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    connect(pages.runner(), &JobRunner::isRunningChanged, this, &PdfPagesStrip::refresh);
    refresh();
}

void PdfPagesStrip::refresh()
{
    PdfPagesModel &pages = m_pages;
    AppModel &app = m_app;
    if (pages.runner()->isRunning()) {
        m_host->show(QStringLiteral("running"), [&pages](QWidget *parent) -> QWidget * {
            return new StripContainer([&pages](QWidget *rowParent) { return new WritingRow(pages, rowParent); }, parent);
        });
        return;
    }
    // Computed once per refresh and used for the title, the result text and the enabled state, so
    // the three describe the same output.
    const QList<PdfComposition> compositions = pages.compositions();
    const QString title = PdfTexts::mainTitle(pages.options().mode, pages.docs(), pages.selection(), compositions);
    const QString result = PdfTexts::resultText(compositions);
    // The key stays the same whatever the title is. The captured title and compositions only give
    // the main button its state when the strip is built; the code after this call brings it up to
    // date on each refresh.
    m_host->show(QStringLiteral("idle"), [&pages, &app, title, compositions](QWidget *parent) -> QWidget * {
        MainButton::Spec main;
        main.title = title;
        main.isEnabled = !compositions.isEmpty();
        main.action = [&pages] { pages.start(); };
        return new ControlStrip({[&pages](QWidget *p) { return leading(pages, p); },
                                 [](QWidget *p) -> QWidget * {
                                     return new StripGroup(QStringLiteral("Result"), [](QWidget *groupParent) -> QWidget * {
                                         auto *text = new pv::Label({}, pv::TypeToken::displayM, groupParent);
                                         text->setObjectName(QStringLiteral("pdfPagesStrip.result"));
                                         text->setColor(Palette::fg);
                                         return text;
                                     }, p);
                                 },
                                 pv::Factory([&app, &pages](QWidget *p) -> QWidget * {
                                     // The panel reads the models and follows their signals
                                     // itself, so none of the values worked out in this refresh
                                     // are handed to it.
                                     auto *panel = new PdfPagesInspector(app, pages, p);
                                     // The strip's main button writes the PDFs: the panel's own bar stays away.
                                     pv::env::set(panel, pv::env::actionPlacement, int(ActionPlacement::suppressed));
                                     return panel;
                                 }),
                                 main},
                                parent);
    });
    // Read after `show`, so this is the idle strip and not the writing row.
    QWidget *idle = m_host->current();
    const bool anySelected = !pages.selection().isEmpty();
    // The searches go through all descendants and update every match, so several copies of a
    // control would stay alike, and a control that is not there is simply passed over.
    for (MainButton *button : idle->findChildren<MainButton *>(QStringLiteral("controlStrip.main"))) {
        button->setTitle(title);
        button->setEnabled(!compositions.isEmpty());
    }
    const QString selection = PdfTexts::selectionText(pages.docs(), pages.selection());
    // `SelectionPill` has no `Q_OBJECT`, so it is searched for as a `QWidget` by name and cast
    // without a check. That holds only as long as no other kind of widget in the strip takes this
    // name; the same goes for `PageAction` below.
    for (QWidget *pill : idle->findChildren<QWidget *>(QStringLiteral("pdfPagesStrip.selection")))
        static_cast<SelectionPill *>(pill)->setText(selection, anySelected);
    for (pv::Label *text : idle->findChildren<pv::Label *>(QStringLiteral("pdfPagesStrip.result"))) {
        text->setText(result);
        text->setAccessibleName(result);
    }
    // Rotate is left out on purpose of this list's effect: it keeps the enabled state it was built
    // with, whatever the selection.
    for (const QString &name : {QStringLiteral("pdfPagesStrip.extract"), QStringLiteral("pdfPagesStrip.delete")})
        for (QAbstractButton *action : idle->findChildren<QAbstractButton *>(name))
            static_cast<PageAction *>(action)->setOffered(anySelected);
}
