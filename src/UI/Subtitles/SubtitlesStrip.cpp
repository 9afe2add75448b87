/*
 * Builds the subtitle tool's strip and ties its controls to the model. Each control writes by
 * copying the current options, changing one field and setting the whole back, and it updates its
 * display from the model's change signals instead of from the click. Width is handled apart from
 * that: the leading row and the output segments ask whether the strip is compact when they are
 * polished, reparented or the environment changes. The main button takes its title and enabled
 * state from the model's phase, captions and output.
 */
#include "UI/Subtitles/SubtitlesStrip.h"

#include "UI/Strips/CompactHidden.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/StripCompact.h"
#include "UI/Strips/StripDivider.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/Label.h"

#include <QActionGroup>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

namespace {

/// A checkable menu item that writes the options through `apply`.
void addChoice(QMenu &menu, const QString &title, bool checked, QActionGroup *group, std::function<void()> apply)
{
    QAction *action = menu.addAction(title, std::move(apply));
    action->setCheckable(true);
    action->setChecked(checked);
    // Members of a group exclude each other, so checking one unchecks the rest; a null group
    // leaves the item an independent toggle.
    if (group)
        group->addAction(action);
}

/// The strip's leading controls: language, style, a divider and the output. A compact strip is narrow: its
/// groups sit closer, and the language menu gives way (its title elides) before the output's segments do, so
/// "Burn in", "SRT" and "VTT" always read whole.
class LeadingRow final : public QWidget {
public:
    explicit LeadingRow(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(16);
    }

    QHBoxLayout *row() const { return m_layout; }
    void setLanguageMenu(QWidget *menu) { m_language = menu; }

protected:
    bool event(QEvent *event) override
    {
        // The base class handles the event first, so follow() measures a widget that is already
        // polished or already under its new parent. These three events are the moments at which
        // the compact state is looked up again.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
            || event->type() == pv::env::changeEvent())
            follow();
        return handled;
    }

private:
    void follow()
    {
        const bool compact = StripCompact::at(this);
        m_layout->setSpacing(compact ? 6 : 16);
        // The spacing above applies even without a language menu, which is null until
        // setLanguageMenu() is called and again once the menu is destroyed.
        if (!m_language)
            return;
        // Fixed holds the menu at its size hint, while Preferred lets the layout squeeze it, here
        // down to 64 pixels, which leaves the room to the output segments.
        m_language->setSizePolicy(compact ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_language->setMinimumWidth(compact ? 64 : 0);
        if (QLayout *inner = m_language->layout())
            inner->setContentsMargins(compact ? 10 : 14, 0, compact ? 10 : 14, 0);
        m_language->updateGeometry();
    }

    QHBoxLayout *m_layout;
    QPointer<QWidget> m_language;
};

QWidget *languageGroup(SubtitlesModel &subs, LeadingRow *parent)
{
    return new StripGroup(QStringLiteral("Language"), [&subs, parent](QWidget *p) -> QWidget * {
        // The filling callback reads the options when it runs, so the check mark shows the
        // language set at that moment.
        auto *menu = new StripMenu(QString(), [&subs](QMenu &m) {
            m.addSection(QStringLiteral("Spoken language"));
            auto *group = new QActionGroup(&m);
            for (const TranscriptionLanguage &language : TranscriptionLanguage::common())
                addChoice(m, language.label, subs.options().language == language, group, [&subs, language] {
                    // The options are read again at the click, not taken from when the menu was
                    // filled, so a change made to another field in between is kept.
                    SubtitlesOptions options = subs.options();
                    options.language = language;
                    subs.setOptions(options);
                });
        }, p);
        menu->setObjectName(QStringLiteral("subtitlesStrip.language"));
        parent->setLanguageMenu(menu);
        const auto refresh = [menu, &subs] {
            menu->setTitle(SubtitlesTexts::languageTitle(subs.options().language, subs.languageLabel()));
        };
        // The title is made from both the chosen language and the language label, so either signal
        // has to refresh it. With the menu as context object, the connections end when it is
        // destroyed.
        QObject::connect(&subs, &SubtitlesModel::optionsChanged, menu, refresh);
        QObject::connect(&subs, &SubtitlesModel::languageLabelChanged, menu, refresh);
        refresh();
        return menu;
    }, parent);
}

QWidget *styleGroup(SubtitlesModel &subs, QWidget *parent)
{
    return new CompactHidden([&subs](QWidget *holder) -> QWidget * {
        auto *group = new StripGroup(QStringLiteral("Style"), [&subs](QWidget *p) -> QWidget * {
            auto *menu = new StripMenu(QString(), [&subs](QMenu &m) {
                const SubtitleStyle style = subs.options().style;
                // Wraps a change to a single style field into a menu action: it copies the current
                // options, lets the change edit their style and writes them back. The change is
                // captured by value because the action runs after this callback has returned.
                const auto write = [&subs](auto change) {
                    return [&subs, change] {
                        SubtitlesOptions options = subs.options();
                        change(options.style);
                        subs.setOptions(options);
                    };
                };
                m.addSection(QStringLiteral("Size"));
                auto *sizes = new QActionGroup(&m);
                for (const CaptionFontSize size : CaptionFontSizes::allCases())
                    addChoice(m, CaptionFontSizes::title(size), style.fontSize == size, sizes,
                              write([size](SubtitleStyle &s) { s.fontSize = size; }));
                m.addSection(QStringLiteral("Position"));
                auto *positions = new QActionGroup(&m);
                for (const CaptionPosition position : CaptionPositions::allCases())
                    addChoice(m, CaptionPositions::title(position), style.position == position, positions,
                              write([position](SubtitleStyle &s) { s.position = position; }));
                m.addSeparator();
                // The new value is fixed when the menu is filled, as the opposite of what the
                // check mark shows: with the box on, the item is checked and a click writes false.
                addChoice(m, QStringLiteral("Background box"), style.backgroundBox, nullptr,
                          write([on = !style.backgroundBox](SubtitleStyle &s) { s.backgroundBox = on; }));
            }, p);
            menu->setObjectName(QStringLiteral("subtitlesStrip.style"));
            return menu;
        }, holder);
        group->setObjectName(QStringLiteral("subtitlesStrip.styleGroup"));
        auto *fade = new QGraphicsOpacityEffect(group);
        group->setGraphicsEffect(fade);
        const auto refresh = [group, fade, &subs] {
            // The style only matters for burnt-in captions: dimmed and closed for a subtitle file.
            const bool burnIn = subs.options().output == SubtitleOutput::burnIn;
            fade->setOpacity(burnIn ? 1.0 : 0.45);
            group->setEnabled(burnIn);
            // The menu is a descendant of the group, not held here, so it is looked up by type and
            // skipped if there is none.
            if (auto *menu = group->findChild<StripMenu *>())
                menu->setTitle(SubtitlesTexts::styleTitle(subs.options().style));
        };
        QObject::connect(&subs, &SubtitlesModel::optionsChanged, group, refresh);
        refresh();
        return group;
    }, parent);
}

} // namespace

OutputSegmented::OutputSegmented(SubtitlesModel &subs, QWidget *parent) : QWidget(parent), m_subs(subs)
{
    setObjectName(QStringLiteral("subtitlesStrip.outputHolder"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Creates the segments, so it has to come before the connection below, whose handler uses them
    // without a check. It starts with the long labels; event() switches to the short ones when the
    // strip turns out to be compact.
    rebuild(false);
    connect(&subs, &SubtitlesModel::optionsChanged, this, [this] {
        m_segmented->setSelection(SubtitleOutputs::toString(m_subs.options().output));
    });
}

bool OutputSegmented::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange || event->type() == pv::env::changeEvent())
        rebuild(StripCompact::at(this));
    return handled;
}

// Works in two ways: the first call creates the control, and later ones only relabel and repad the
// existing segments, so the selection and the connection to the model survive a change of width.
void OutputSegmented::rebuild(bool compact)
{
    // An empty optional equals neither true nor false, so the first rebuild(false) gets past this
    // check, while a second one in a row returns here. Repeated events therefore cost no relayout.
    if (m_compact == compact)
        return;
    m_compact = compact;
    if (!m_segmented) {
        // The segment ids come from the output's string form and do not depend on the width, so
        // selection and lookup keep working when the labels change.
        const QList<pv::Choice> choices = pv::choices(
            SubtitleOutputs::allCases(), [](SubtitleOutput o) { return SubtitleOutputs::toString(o); },
            [compact](SubtitleOutput o) { return SubtitlesTexts::outputLabel(o, compact); },
            [](SubtitleOutput) { return QString(); });
        m_segmented = new GlassSegmented(choices, SubtitleOutputs::toString(m_subs.options().output), this);
        m_segmented->setObjectName(QStringLiteral("subtitlesStrip.output"));
        connect(m_segmented, &pv::Segmented::selected, this, [this](const QString &id) {
            SubtitlesOptions options = m_subs.options();
            // An id that matches no output falls back to burn-in.
            options.output = SubtitleOutputs::fromString(id).value_or(SubtitleOutput::burnIn);
            m_subs.setOptions(options);
        });
        layout()->addWidget(m_segmented);
        return;
    }
    // A segment shows its title in its own label; the short or long one follows the strip, and the short
    // ones sit closer together.
    const int padding = compact ? 6 : pv::Segmented::glassLook().padding;
    for (const SubtitleOutput output : SubtitleOutputs::allCases()) {
        QAbstractButton *segment = m_segmented->segment(SubtitleOutputs::toString(output));
        if (!segment)
            continue;
        const QString label = SubtitlesTexts::outputLabel(output, compact);
        if (auto *title = segment->findChild<pv::Label *>())
            title->setText(label);
        // The button's own text and its accessible name follow the visible label, so that
        // assistive technology announces the same words that are shown.
        segment->setText(label);
        segment->setAccessibleName(label);
        if (QLayout *inner = segment->layout())
            inner->setContentsMargins(padding, 0, padding, 0);
        segment->updateGeometry();
    }
    m_segmented->updateGeometry();
    updateGeometry();
}

namespace {

JobStrip::Spec spec(AppModel &app, SubtitlesModel &subs)
{
    JobStrip::Spec spec;
    spec.start = [&app, &subs] {
        // Checked again at the moment of starting, since first() needs a non-empty list and the
        // captions may have changed. Only the first clip is exported.
        if (!app.files().isEmpty() && SubtitlesStrip::canExport(subs))
            subs.exportCaptions(app.files().first());
    };
    spec.leading = [&subs](QWidget *parent) -> QWidget * {
        auto *row = new LeadingRow(parent);
        QHBoxLayout *layout = row->row();
        layout->addWidget(languageGroup(subs, row));
        layout->addWidget(styleGroup(subs, row));
        layout->addWidget(new StripDivider(row));
        layout->addWidget(new StripGroup(QStringLiteral("Output"), [&subs](QWidget *p) -> QWidget * {
            return new OutputSegmented(subs, p);
        }, row));
        return row;
    };
    return spec;
}

// Computes the main button's state from the model alone, so the initial state and each later
// refresh agree. The working detail exists only for burn-in; for an SRT or VTT file it is nullopt.
ToolJobStrip::Main mainOf(const SubtitlesModel &subs)
{
    const SubtitleOutput output = subs.options().output;
    return {SubtitlesTexts::mainTitle(subs.phase(), output), SubtitlesStrip::canExport(subs),
            output == SubtitleOutput::burnIn ? std::optional(QStringLiteral("Burning captions into the video")) : std::nullopt};
}

} // namespace

SubtitlesStrip::SubtitlesStrip(StripContext &context, AppModel &app, SubtitlesModel &subs, QWidget *parent)
    : ToolJobStrip(context, app, subs, spec(app, subs), [&subs] { return mainOf(subs); }, parent)
{
    setObjectName(QStringLiteral("subtitlesStrip"));
    const auto refresh = [this, &subs] {
        const Main now = mainOf(subs);
        jobStrip()->setMain(now.title, now.isEnabled);
        jobStrip()->setWorkingDetail(now.workingDetail);
    };
    // Both the phase and the captions enter canExport(): deleting the last caption disables the
    // button although the phase is still ready.
    connect(&subs, &SubtitlesModel::phaseChanged, this, refresh);
    connect(&subs, &SubtitlesModel::captionsChanged, this, refresh);
}

bool SubtitlesStrip::canExport(const SubtitlesModel &subs)
{
    return subs.phase().kind() == SubtitlesPhase::Kind::ready && !subs.captions().isEmpty();
}
