/*
 * Puts a navigation row, a search bar and a go-to bar over the caption list and turns their input
 * into calls on the model and the list. The toggles set `m_searchShown` and `m_gotoShown`, of
 * which at most one is true, and `refreshBars` then makes the widgets show it. Typing runs from
 * `setQuery` through `recomputeMatches` to `showMatch`; a chosen time runs through `goTo`. Model
 * signals bring edits back, refreshing the matches and the position text.
 */
#include "UI/Subtitles/CaptionEditor.h"

#include "UI/Subtitles/CaptionList.h"
#include "UI/Subtitles/SubtitlesTexts.h"
#include "UI/Subtitles/SymbolTint.h"
#include "UI/Subtitles/TimeStepperField.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Util/Format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *symbolButton(const QString &symbol, const QString &help, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    if (!symbol.isEmpty())
        tintSymbol(button, symbol, Palette::fg2);
    button->setAccessibleName(help);
    pv::setPlainToolTip(button, help);
    return button;
}

} // namespace

// `clipDuration` is called without a check each time the go-to bar opens, so it must hold a
// function. The model is kept by reference and must outlive the editor.
CaptionEditor::CaptionEditor(SubtitlesModel &model, QUndoStack *undo, std::function<double()> clipDuration,
                             QWidget *parent)
    : QWidget(parent), m_model(model), m_clipDuration(std::move(clipDuration))
{
    setObjectName(QStringLiteral("captionEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *nav = new QHBoxLayout;
    nav->setSpacing(12);
    m_position = new pv::Label(QString(), pv::TypeToken::section, this);
    m_position->setObjectName(QStringLiteral("captionEditor.position"));
    nav->addWidget(m_position);
    nav->addStretch(1);
    auto *search = symbolButton(QStringLiteral("magnifyingglass"), QStringLiteral("Search captions (Ctrl+F)"),
                                QStringLiteral("captionEditor.search"), this);
    connect(search, &QToolButton::clicked, this, &CaptionEditor::toggleSearch);
    nav->addWidget(search);
    auto *go = symbolButton(QStringLiteral("clock"), QStringLiteral("Go to time (Ctrl+J)"),
                            QStringLiteral("captionEditor.goto"), this);
    connect(go, &QToolButton::clicked, this, &CaptionEditor::toggleGoto);
    nav->addWidget(go);
    auto *followLabel = new pv::Label(QStringLiteral("Follow"), pv::TypeToken::secondary, this);
    nav->addWidget(followLabel);
    m_follow = new pv::Switch(this);
    m_follow->setObjectName(QStringLiteral("captionEditor.follow"));
    m_follow->setAccessibleName(QStringLiteral("Follow"));
    pv::setPlainToolTip(m_follow, QStringLiteral("Auto-scroll to the caption that's playing"));
    m_follow->setChecked(model.followPlayback());
    connect(m_follow, &pv::Switch::toggled, &model, &SubtitlesModel::setFollowPlayback);
    // The binding runs both ways, so the switch stays right when following is changed elsewhere.
    connect(&model, &SubtitlesModel::followPlaybackChanged, this, [this] { m_follow->setChecked(m_model.followPlayback()); });
    nav->addWidget(m_follow);
    column->addLayout(nav);

    // The search and go-to bars are made when first opened: most editors never open them.
    m_list = new CaptionList(model, undo, this);
    // The stretch gives the list the spare height. The bars go in above it by index, so the
    // navigation row must stay the column's first item.
    column->addWidget(m_list, 1);

    // Both keys work wherever the focus is in the window while the editor is on screen (the player, the
    // strip): a hidden editor's shortcuts do not fire.
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this, this, &CaptionEditor::toggleSearch);
    find->setContext(Qt::WindowShortcut);
    auto *jump = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this, this, &CaptionEditor::toggleGoto);
    jump->setContext(Qt::WindowShortcut);
    find->setObjectName(QStringLiteral("captionEditor.findShortcut"));
    jump->setObjectName(QStringLiteral("captionEditor.gotoShortcut"));

    connect(&model, &SubtitlesModel::captionsChanged, this, [this] {
        keepMatchesFresh();
        refreshPosition();
    });
    connect(&model, &SubtitlesModel::activeCaptionIDChanged, this, &CaptionEditor::refreshPosition);
    connect(&model, &SubtitlesModel::selectedCaptionIDChanged, this, &CaptionEditor::refreshPosition);
    connect(&model, &SubtitlesModel::languageLabelChanged, this, &CaptionEditor::refreshPosition);
    refreshBars();
    refreshPosition();
}

// Called once, by `refreshBars`, the first time the search is shown. It inserts at index 1, which
// pushes an existing go-to bar down to 2, so the search stays on top whichever bar was made first.
void CaptionEditor::makeSearchBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("captionEditor.searchBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new pv::SymbolView(QStringLiteral("magnifyingglass"), 14, Palette::fg3, bar));
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("captionEditor.searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search captions"));
    m_searchField->setAccessibleName(QStringLiteral("Search captions"));
    // `textEdited` fires for typing but not for `clear()`, so `closeSearch` can empty the field
    // without starting a new search.
    connect(m_searchField, &QLineEdit::textEdited, this, &CaptionEditor::setQuery);
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { jumpToMatch(1); });
    m_searchField->installEventFilter(this);
    row->addWidget(m_searchField, 1);
    m_matchLabel = new pv::Label(QString(), pv::TypeToken::secondary, bar);
    m_matchLabel->setObjectName(QStringLiteral("captionEditor.matches"));
    m_matchLabel->setMonoDigits(true);
    row->addWidget(m_matchLabel);
    m_previous = symbolButton({}, QStringLiteral("Previous match"), QStringLiteral("captionEditor.previousMatch"), bar);
    m_previous->setArrowType(Qt::UpArrow);
    connect(m_previous, &QToolButton::clicked, this, [this] { jumpToMatch(-1); });
    row->addWidget(m_previous);
    m_next = symbolButton({}, QStringLiteral("Next match (Return)"), QStringLiteral("captionEditor.nextMatch"), bar);
    m_next->setArrowType(Qt::DownArrow);
    connect(m_next, &QToolButton::clicked, this, [this] { jumpToMatch(1); });
    row->addWidget(m_next);
    auto *close = symbolButton(QStringLiteral("xmark"), QStringLiteral("Close search"),
                               QStringLiteral("captionEditor.closeSearch"), bar);
    // Serves Escape while the focus is elsewhere in the window; inside the field `eventFilter`
    // gets the key first.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QToolButton::clicked, this, &CaptionEditor::closeSearch);
    row->addWidget(close);
    // Under the navigation bar, and next in the tab order after the Follow switch, as it reads.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, bar);
    setTabOrder(m_follow, m_searchField);
    setTabOrder(m_searchField, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, close);
    m_searchBar = bar;
}

void CaptionEditor::makeGotoBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("captionEditor.gotoBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new pv::SymbolView(QStringLiteral("clock"), 14, Palette::fg3, bar));
    row->addWidget(new pv::Label(QStringLiteral("Go to"), pv::TypeToken::secondary, bar));
    // The field is made when the bar opens: its hours part depends on the clip's length.
    row->addStretch(1);
    auto *close = symbolButton(QStringLiteral("xmark"), QStringLiteral("Close"),
                               QStringLiteral("captionEditor.closeGoto"), bar);
    connect(close, &QToolButton::clicked, this, [this] {
        m_gotoShown = false;
        refreshBars();
    });
    row->addWidget(close);
    // Under the search bar, and after it in the tab order, as it reads.
    static_cast<QVBoxLayout *>(layout())->insertWidget(m_searchBar ? 2 : 1, bar);
    setTabOrder(m_searchBar ? m_searchBar->findChild<QToolButton *>(QStringLiteral("captionEditor.closeSearch"))
                            : static_cast<QWidget *>(m_follow),
                close);
    m_gotoBar = bar;
}

bool CaptionEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the search field closes the search, even where the window has its own Escape.
    if (watched == m_searchField && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        // Accepting the override makes Qt deliver Escape as a plain key press instead of firing a
        // shortcut. The search closes on that second event alone.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            closeSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString CaptionEditor::matchText() const
{
    // The index counts from 0 and the text from 1: index 0 of 5 reads "1 of 5". A query of blanks
    // with no matches gives an empty text, which hides the label.
    if (!m_matchIDs.isEmpty())
        return QStringLiteral("%1 of %2").arg(m_matchIndex + 1).arg(m_matchIDs.size());
    if (!m_searchQuery.trimmed().isEmpty())
        return QStringLiteral("No match");
    return {};
}

void CaptionEditor::toggleSearch()
{
    m_searchShown = !m_searchShown;
    if (!m_searchShown) {
        closeSearch();
        return;
    }
    m_gotoShown = false;
    // The search field exists only once this has run for the first time, so the focus must come
    // after it.
    refreshBars();
    m_searchField->setFocus(Qt::ShortcutFocusReason);
    // The query survives a switch to the go-to bar, and captions may have changed while the search
    // was hidden, so the matches are found again.
    recomputeMatches();
}

void CaptionEditor::closeSearch()
{
    m_searchShown = false;
    m_searchQuery.clear();
    if (m_searchField)
        m_searchField->clear();
    m_matchIDs.clear();
    m_matchIndex = 0;
    m_list->setSearchQuery(QString());
    refreshBars();
}

void CaptionEditor::toggleGoto()
{
    m_gotoShown = !m_gotoShown;
    if (m_gotoShown) {
        m_searchShown = false; // the query and the matches stay for the next search
        m_list->setSearchQuery(QString());
        // The starting time is the active caption's start, else the selected one's; with neither,
        // or with an identifier no longer in the list, it stays 0.
        const std::optional<QUuid> id = m_model.activeCaptionID() ? m_model.activeCaptionID() : m_model.selectedCaptionID();
        m_gotoSeconds = 0;
        for (const Caption &caption : m_model.captions())
            if (id == caption.id)
                m_gotoSeconds = caption.start;
        const double duration = m_clipDuration();
        if (!m_gotoBar)
            makeGotoBar();
        auto *row = static_cast<QHBoxLayout *>(m_gotoBar->layout());
        // Deleting the old pair also takes it out of the row, so the fixed indexes below hold at
        // every opening.
        delete m_gotoField;
        delete m_gotoOf;
        m_gotoField = new TimeStepperField(m_gotoSeconds, duration, [this](double seconds) { goTo(seconds); }, m_gotoBar);
        m_gotoOf = new pv::Label(QStringLiteral("of ") + Format::duration(duration), pv::TypeToken::secondary, m_gotoBar);
        m_gotoOf->setMonoDigits(true);
        // The icon and "Go to" hold indexes 0 and 1, so the field lands at 2 and the clip length
        // at 3, with the stretch and the close button after them.
        row->insertWidget(2, m_gotoField);
        row->insertWidget(3, m_gotoOf);
        // A new field would join the end of the tab order: it goes where it reads, after what precedes the bar
        // and before the bar's close button.
        QWidget *before = m_searchBar ? m_searchBar->findChild<QToolButton *>(QStringLiteral("captionEditor.closeSearch"))
                                      : static_cast<QWidget *>(m_follow);
        // The field's own controls were made in reading order.
        for (QWidget *control : m_gotoField->findChildren<QWidget *>()) {
            // This tests a single bit, so policies that include Tab among others, such as
            // `Qt::StrongFocus`, pass too.
            if (!(control->focusPolicy() & Qt::TabFocus))
                continue;
            setTabOrder(before, control);
            before = control;
        }
        setTabOrder(before, m_gotoBar->findChild<QToolButton *>(QStringLiteral("captionEditor.closeGoto")));
    }
    refreshBars();
}

void CaptionEditor::goTo(double seconds)
{
    m_gotoSeconds = seconds;
    m_model.seek(seconds);
    // When the model finds no caption for this time, the selection and the list stay as they are
    // and the seek still stands.
    if (const std::optional<Caption> caption = m_model.captionAtOrBefore(seconds)) {
        m_model.setSelectedCaptionID(caption->id);
        m_list->scrollTo(caption->id);
    }
}

void CaptionEditor::setQuery(const QString &query)
{
    m_searchQuery = query;
    recomputeMatches();
}

// A new query starts over at its first match and selects it at once. The model gets the text as
// typed, the list gets it trimmed and in lower case: " Hello " becomes "hello".
void CaptionEditor::recomputeMatches()
{
    m_matchIDs = m_model.matches(m_searchQuery);
    m_matchIndex = 0;
    m_list->setSearchQuery(m_searchShown ? m_searchQuery.trimmed().toLower() : QString());
    if (!m_matchIDs.isEmpty())
        showMatch();
    refreshBars();
}

void CaptionEditor::keepMatchesFresh()
{
    // A hidden search may keep old matches: `toggleSearch` finds them anew when it opens.
    if (!m_searchShown)
        return;
    // An edit, merge, split or delete may have changed what matches: find the matches again, keep the
    // current one where it still matches, and leave the selection where the user put it.
    const std::optional<QUuid> current = m_matchIDs.isEmpty() ? std::nullopt : std::optional(m_matchIDs[m_matchIndex]);
    m_matchIDs = m_model.matches(m_searchQuery);
    // With matches A, B, C and B current, losing A leaves B at index 0, shown as "1 of 2". Losing
    // B itself falls back to index 0, so the index never points past a shorter list.
    const qsizetype kept = current ? m_matchIDs.indexOf(*current) : -1;
    m_matchIndex = kept >= 0 ? int(kept) : 0;
    refreshBars();
}

void CaptionEditor::jumpToMatch(int step)
{
    if (m_matchIDs.isEmpty())
        return;
    const int n = int(m_matchIDs.size());
    // `n` is added because `%` keeps the sign of a negative number in C++. With 5 matches, a step
    // of -1 from 0 gives 4 and a step of 1 from 4 gives 0.
    m_matchIndex = (m_matchIndex + step + n) % n;
    showMatch();
    refreshBars();
}

void CaptionEditor::showMatch()
{
    // The matches must not be empty here; both callers check that first.
    const QUuid id = m_matchIDs[m_matchIndex];
    m_model.setSelectedCaptionID(id);
    m_list->scrollTo(id);
}

// Brings the widgets in line with the two flags and the matches, so code that changes these must
// end with a call here. A bar is made before its visibility is set, and the steps for a bar not
// yet opened are skipped.
void CaptionEditor::refreshBars()
{
    if (m_searchShown && !m_searchBar)
        makeSearchBar();
    if (m_gotoShown && !m_gotoBar)
        makeGotoBar();
    if (m_searchBar) {
        m_searchBar->setVisible(m_searchShown);
        const QString matches = matchText();
        m_matchLabel->setText(matches);
        m_matchLabel->setVisible(!matches.isEmpty());
        m_previous->setVisible(!m_matchIDs.isEmpty());
        m_next->setVisible(!m_matchIDs.isEmpty());
    }
    if (m_gotoBar)
        m_gotoBar->setVisible(m_gotoShown);
    m_list->setHeld(m_searchShown || m_gotoShown);
}

// Rebuilt whole from the model each time. Its inputs are the current position, the caption count
// and the language label, so a signal that can change one of these must lead here.
void CaptionEditor::refreshPosition()
{
    m_position->setText(SubtitlesTexts::positionText(m_model.currentPosition(), int(m_model.captions().size()),
                                                     m_model.languageLabel()));
}
