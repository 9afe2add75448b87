/*
 * Puts a tool's files beside its output, or one full view in their place. TwoPanelStage picks
 * between unavailable, empty and panels in refresh(); Panels holds a SourcePanel and a host for
 * the output. In both classes the views are made by factories handed to a swap host under a key.
 * File changes reach SourcePanel through the context's signal, while the stage has to be told with
 * setEmpty() that it is empty. OutputPlaceholder and TextOutput stand apart: a message with an
 * optional retry, and an editable text with copy and show buttons.
 */
#include "UI/Stage/TwoPanelStage.h"


#include "UI/Components/AddMoreRow.h"
#include "UI/Components/FileRow.h"
#include "UI/Components/RemoveButton.h"
#include "UI/Components/Spinner.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/ChatPagePanel.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/IntelligenceUnavailableView.h"
#include "UI/Stage/StagePaint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const pv::GlassSpec panelGlass{pv::GlassSpec::Shape::rounded, 24, true, false};

/// A 1-px hair rule across.
class HairRule final : public QWidget {
public:
    explicit HairRule(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool dark = pv::isDark(this);
        QPainter(this).fillRect(rect(), Palette::hair.pick(dark));
    }
};


} // namespace

// --- SourcePanel ---------------------------------------------------------------------------------------------

SourcePanel::SourcePanel(StageContext &context, StageServices services, bool isWorking, QWidget *parent)
    : QWidget(parent), m_context(context), m_services(services), m_isWorking(isWorking), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("sourcePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    // The context is held by reference, so it must outlive the panel. The first refresh() is
    // called by hand, as the signal only reports later changes.
    connect(&m_context, &StageContext::filesChanged, this, &SourcePanel::refresh);
    refresh();
}

void SourcePanel::setWorking(bool isWorking)
{
    if (isWorking == m_isWorking)
        return;
    m_isWorking = isWorking;
    refresh();
}

// Drops the working suffix: "pdf:1a|idle" and "pdf:1a|working" both become "pdf:1a".
QString SourcePanel::shownKey() const { return m_host->key().section(QLatin1Char('|'), 0, 0); }

void SourcePanel::refresh()
{
    const QList<FileItem> files = m_context.files();
    // The suffix makes the key differ between working and idle, because the views differ: a
    // working one offers no removing or adding.
    const QString working = m_isWorking ? QStringLiteral("|working") : QStringLiteral("|idle");
    if (files.size() == 1) {
        const FileItem file = files.first();
        const QString id = file.id.toString(QUuid::WithoutBraces);
        // Holds the id by value, so a click acts on this file even if the list has changed since
        // the view was built.
        const auto remove = [this, id = file.id] { m_context.removeFiles({id}); };
        if (file.kind == FileKind::video || file.kind == FileKind::audio || file.kind == FileKind::image) {
            // The factory takes copies of the file and the remove action; references to these
            // locals would dangle if it ran after refresh() returns.
            m_host->show(QStringLiteral("preview:") + id + working, [this, file, remove](QWidget *parent) {
                auto *frame = new pv::GlassFrame(panelGlass, parent);
                auto *column = new QVBoxLayout(frame);
                column->setContentsMargins(16, 16, 16, 16);
                column->addStretch(1);
                column->addWidget(new FilePreview(m_services,
                                                  {file, m_isWorking ? std::function<void()>() : remove, false, {}},
                                                  frame),
                                  0);
                column->addSpacing(14);
                auto *name = new pv::Label(file.displayName(), pv::TypeToken::smallStrong, frame);
                name->setObjectName(QStringLiteral("sourcePanel.name"));
                name->setElide(Qt::ElideMiddle);
                name->setColor(Palette::fg);
                name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                // Ignored takes the label's own width out of the layout, so a long name is elided
                // in the middle rather than widening the panel.
                name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                column->addWidget(name);
                auto *facts = new pv::Label(file.metadataLine(), pv::TypeToken::caption, frame);
                facts->setMonoDigits(true);
                facts->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
                facts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                column->addWidget(facts);
                column->addStretch(1);
                return frame;
            });
            return;
        }
        if (file.kind == FileKind::pdf) {
            m_host->show(QStringLiteral("pdf:") + id + working, [this, file, remove](QWidget *parent) {
                auto *box = new QWidget(parent);
                auto *grid = new QGridLayout(box);
                grid->setContentsMargins(0, 0, 0, 0);
                grid->addWidget(new ChatPagePanel(file.url, 1, box), 0, 0);
                if (!m_isWorking) {
                    auto *button = new RemoveButton(remove, box);
                    button->setObjectName(QStringLiteral("sourcePanel.remove"));
                    // Shares the page's grid cell and is made after it, so it lies on top, in the
                    // upper right corner.
                    grid->addWidget(button, 0, 0, Qt::AlignTop | Qt::AlignRight);
                    grid->setContentsMargins(0, 0, 0, 0);
                }
                return box;
            });
            return;
        }
    }
    // Reached by several files, by none, and by a single file of a kind without a view above. The
    // ids go into the key in list order, so adding, removing or reordering changes it: two idle
    // files give "list:a,b|idle".
    QStringList ids;
    for (const FileItem &file : files)
        ids << file.id.toString(QUuid::WithoutBraces);
    m_host->show(QStringLiteral("list:") + ids.join(QLatin1Char(',')) + working,
                 [this](QWidget *parent) { return buildList(parent); });
}

QWidget *SourcePanel::buildList(QWidget *parent)
{
    const QList<FileItem> files = m_context.files();
    auto *frame = new pv::GlassFrame(panelGlass, parent);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *count = new pv::Label(files.size() == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files.size()),
                                pv::TypeToken::label, frame);
    count->setObjectName(QStringLiteral("sourcePanel.count"));
    column->addWidget(count);
    auto *scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (int i = 0; i < files.size(); ++i) {
        // Rules go between rows only. With the one before the add row, three files get three rules
        // while idle and two while working.
        if (i > 0)
            list->addWidget(new HairRule(rows));
        const QUuid id = files.at(i).id;
        FileRow::Spec spec{files.at(i), std::nullopt, std::nullopt, std::nullopt, {}};
        if (!m_isWorking)
            spec.onRemove = [this, id] { m_context.removeFiles({id}); };
        list->addWidget(new FileRow(m_services.thumbnails, std::move(spec), rows));
    }
    if (!m_isWorking) {
        list->addWidget(new HairRule(rows));
        auto *add = new AddMoreRow([this] { m_context.presentOpenPanel(); }, rows);
        add->setObjectName(QStringLiteral("sourcePanel.addMore"));
        list->addWidget(add);
    }
    // Takes the spare height, so a short list stays at the top.
    list->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);
    return frame;
}

// --- TwoPanelStage -------------------------------------------------------------------------------------------

class TwoPanelStage::Panels final : public QWidget {
public:
    Panels(TwoPanelStage *stage, QWidget *parent)
        : QWidget(parent),
          source(new SourcePanel(stage->m_context, stage->m_services, stage->m_spec.isWorking, this)),
          output(new pv::GlassFrame(panelGlass, this)),
          outputHost(new pv::SwapHost(output))
    {
        setObjectName(QStringLiteral("twoPanelStage.panels"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(source);
        row->addWidget(output, 1);
        auto *inside = new QVBoxLayout(output);
        inside->setContentsMargins(18, 18, 18, 18);
        inside->addWidget(outputHost);
        output->setObjectName(QStringLiteral("twoPanelStage.output"));
    }
    // Members are initialised in this order, and the host takes `output` as its parent: declared
    // above it, the host would be built on an uninitialised pointer.
    SourcePanel *source;
    pv::GlassFrame *output;
    pv::SwapHost *outputHost;

protected:
    void resizeEvent(QResizeEvent *) override { source->setFixedWidth(TwoPanelStage::sourceWidth(width())); }
};

TwoPanelStage::TwoPanelStage(StageContext &context, StageServices services,
                             const IntelligenceGate &availability, Spec spec, QWidget *parent)
    : QWidget(parent), m_context(context), m_services(services), m_availability(availability),
      m_spec(std::move(spec)), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("twoPanelStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Delete acts only while the focus is in the stage or one of its children, not across the
    // window.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &TwoPanelStage::deleteCommand);
    connect(&m_context, &StageContext::dragChanged, this, &TwoPanelStage::refresh);
    refresh();
}

// Between the limits the output keeps 500 px, the rest of 516 being the 16-px gap: 900 gives the
// source 384. 700 would give 184 and is raised to 240; 1000 would give 484 and is cut to 400.
int TwoPanelStage::sourceWidth(int available) { return std::clamp(available - 516, 240, 400); }

void TwoPanelStage::setEmpty(bool isEmpty)
{
    m_spec.isEmpty = isEmpty;
    refresh();
}

void TwoPanelStage::setWorking(bool isWorking)
{
    // Stored first, for panels not built yet. Existing ones are told directly, because the key
    // "panels" does not carry the working state.
    m_spec.isWorking = isWorking;
    if (m_panels)
        m_panels->source->setWorking(isWorking);
    refresh();
}

void TwoPanelStage::showOutput(const QString &key, const pv::Factory &output)
{
    // Kept even while another view is up: refresh() shows it when the panels are built. If they
    // exist already, it goes in at once.
    m_spec.output = output;
    m_outputKey = key;
    if (m_panels)
        m_panels->outputHost->show(key, output);
}

QString TwoPanelStage::stateKey() const { return m_host->key(); }

void TwoPanelStage::refresh()
{
    // The tests rank the views: an unavailable tool shows its explanation even when it has files,
    // and the panels come last.
    if (const auto unavailable = m_availability.unavailable()) {
        m_host->show(QStringLiteral("unavailable"), [this, unavailable](QWidget *parent) {
            return new IntelligenceUnavailableView(m_spec.tool, *unavailable, parent);
        });
        return;
    }
    if (m_spec.isEmpty) {
        m_host->show(QStringLiteral("empty"), [this](QWidget *parent) {
            return new ToolEmptyState({m_spec.tool, m_spec.emptyPrompt, m_spec.formats,
                                       [this] { m_context.presentOpenPanel(); }, {}},
                                      parent);
        });
        // Set after show() and not in the factory, so that a drag also reaches an empty view that
        // is already up. The cast gives null if the current widget is another one.
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_context.hasAcceptableDrag());
        return;
    }
    m_host->show(QStringLiteral("panels"), [this](QWidget *parent) {
        auto *box = new QWidget(parent);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(24, 0, 24, 0);
        auto *panels = new Panels(this, box);
        // Remembered so that setWorking() and showOutput() can reach the panels; the host is given
        // only the outer box, which adds the side margins.
        m_panels = panels;
        layout->addWidget(panels);
        if (m_spec.output)
            panels->outputHost->show(m_outputKey, m_spec.output);
        return box;
    });
}

void TwoPanelStage::deleteCommand()
{
    // Nothing is cleared unless the panels are in view, and a run of any tool blocks it, since the
    // list must stay as it is until then. Otherwise the whole list goes, not a selected file.
    if (stateKey() != QLatin1String("panels") || m_spec.isWorking || m_context.isAnyRunActive())
        return;
    m_context.clearFiles();
}

// --- OutputPlaceholder ---------------------------------------------------------------------------------------

OutputPlaceholder::OutputPlaceholder(const QString &symbol, const QString &title, const QString &detail, bool spinner,
                                     std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("outputPlaceholder"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    // A spinner wins over a symbol, and a symbol name that is not bundled leaves no gap. Having a
    // retry action is what marks a failure: it turns the symbol to the fail colour and adds the
    // button below.
    if (spinner) {
        auto *spin = new Spinner(20, this);
        spin->setObjectName(QStringLiteral("outputPlaceholder.spinner"));
        column->addWidget(spin, 0, Qt::AlignHCenter);
    } else if (pv::resolvesBundled(symbol)) {
        auto *view = new pv::SymbolView(symbol, 30, retry ? Palette::fail : Palette::fg3, this);
        view->setObjectName(QStringLiteral("outputPlaceholder.symbol"));
        column->addWidget(view, 0, Qt::AlignHCenter);
    }
    auto *titleLabel = new pv::Label(title, pv::TypeToken::title2, this);
    titleLabel->setColor(Palette::fg);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);
    auto *detailLabel = new pv::Label(detail, pv::TypeToken::body, this);
    detailLabel->setColor(Palette::fg2);
    detailLabel->setMaxLines(0);
    detailLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    detailLabel->setMaximumWidth(360);
    column->addWidget(detailLabel, 0, Qt::AlignHCenter);
    if (retry) {
        column->addSpacing(4);
        auto *button = new QPushButton(QStringLiteral("Try again"), this);
        button->setObjectName(QStringLiteral("outputPlaceholder.retry"));
        button->setProperty("pvSize", QStringLiteral("large"));
        // Captures a copy: the parameter is gone by the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [retry] { retry(); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    setAccessibleName(title + QStringLiteral(". ") + detail);
}

// --- TextOutput ----------------------------------------------------------------------------------------------

TextOutput::TextOutput(pv::Desktop &desktop, const QString &title, const QString &text, std::optional<QUrl> savedURL,
                       QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_editor(new QPlainTextEdit(this)),
      m_copy(new QPushButton(QStringLiteral("Copy"), this))
{
    setObjectName(QStringLiteral("textOutput"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titleLabel = new pv::Label(title, pv::TypeToken::title2, this);
    titleLabel->setColor(Palette::fg);
    header->addWidget(titleLabel);
    header->addStretch(1);
    m_show = new QPushButton(QStringLiteral("Saved · Show"), this);
    m_show->setObjectName(QStringLiteral("textOutput.show"));
    m_show->setFlat(true);
    connect(m_show, &QPushButton::clicked, this, [this] {
        if (m_savedURL)
            m_desktop.reveal({*m_savedURL});
    });
    header->addWidget(m_show);
    // Only after `m_show` exists, as this sets its visibility; without a URL the button is hidden.
    setSavedURL(savedURL);
    m_copy->setObjectName(QStringLiteral("textOutput.copy"));
    m_copy->setFlat(true);
    m_copy->setIcon(pv::symbol(QStringLiteral("doc.on.doc")));
    connect(m_copy, &QPushButton::clicked, this, &TextOutput::copy);
    header->addWidget(m_copy);
    column->addLayout(header);

    m_editor->setObjectName(QStringLiteral("textOutput.text"));
    // Set before the signal is connected, so the opening text is not reported as an edit.
    m_editor->setPlainText(text);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(StagePaint::font(14));
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT edited(m_editor->toPlainText()); });
    column->addWidget(m_editor, 1);
}

QString TextOutput::text() const { return m_editor->toPlainText(); }

void TextOutput::setSavedURL(const std::optional<QUrl> &savedURL)
{
    m_savedURL = savedURL;
    m_show->setVisible(savedURL.has_value());
}

void TextOutput::setText(const QString &text)
{
    // Setting the same text would still reset the cursor and the undo history, so a user's own
    // typing handed back here must change nothing.
    if (text == m_editor->toPlainText())
        return;
    // Keeps a text set from outside from being emitted as `edited`, which could send it straight
    // back to its source.
    const QSignalBlocker blocker(m_editor);
    m_editor->setPlainText(text);
}

void TextOutput::copy()
{
    // Takes what the editor holds now, edits included.
    m_desktop.copyText(m_editor->toPlainText());
    m_copied = true;
    m_copy->setText(QStringLiteral("Copied"));
    m_copy->setIcon(pv::symbol(QStringLiteral("checkmark")));
}
