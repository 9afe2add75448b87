/*
 * Shows the controls of a text tool from a State that a callback supplies. refresh() asks for the
 * state, picks a face (running, or idle with a run, save or show button), has the host show it and
 * then updates its texts in place. The buttons call the given actions or reveal the saved file.
 * Nothing here subscribes to a model, so the strip's user must call refresh() after a change of
 * state.
 */
#include "UI/AI/TextToolStrip.h"

#include "UI/Components/Spinner.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripContext.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// `canSave` is tested first, so a state that can't save gives `run` even if it carries a saved
// URL. With `canSave` true, an empty URL gives `save` and a filled one `show`.
TextToolStrip::Main TextToolStrip::mainOf(const State &state)
{
    if (!state.canSave)
        return Main::run;
    return state.savedURL.isEmpty() ? Main::save : Main::show;
}

TextToolStrip::TextToolStrip(StripContext &context, pv::Factory leading, std::function<State()> state,
                             Actions actions, QWidget *parent)
    : QWidget(parent), m_context(context), m_leading(std::move(leading)), m_state(std::move(state)),
      m_actions(std::move(actions)), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("textToolStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    // Calls `state` during construction already, so it must be set and able to answer by then.
    refresh();
}

void TextToolStrip::refresh()
{
    const State state = m_state();
    if (state.isRunning) {
        m_host->show(QStringLiteral("running"), [this](QWidget *parent) { return buildRunning(parent); });
        // buildRunning() isn't given the state, so the status is written here, through a lookup by
        // object name; the name must match the one set there.
        if (auto *status = m_host->current()->findChild<pv::Label *>(QStringLiteral("textToolStrip.status")))
            pv::setFormText(status, state.status.isEmpty() ? QStringLiteral("Reading…") : state.status);
        return;
    }
    const Main main = mainOf(state);
    // The button kind is part of the key, so going from save to show asks for a new face, while a
    // new title or figure alone does not.
    m_host->show(QStringLiteral("idle:%1").arg(int(main)), [this, main](QWidget *parent) { return buildIdle(main, parent); });
    // Same face: the title, the enabled state and the figure change in place.
    // Both rows of the control strip (full and compact) hold a main button and a figure.
    for (MainButton *button : m_host->current()->findChildren<MainButton *>(QStringLiteral("controlStrip.main"))) {
        // `show` needs no branch, as its title is fixed and its action reads the URL on click.
        if (main == Main::run) {
            button->setTitle(state.runTitle);
            button->setEnabled(state.isEnabled);
        } else if (main == Main::save) {
            button->setTitle(state.saveTitle);
        }
    }
    for (StripFigure *figure : m_host->current()->findChildren<StripFigure *>())
        figure->setValue(state.figure.value, state.figure.caption);
}

// Null while the host shows nothing or the face has no button of that name, so callers must check.
// Where both rows hold one, this is the first that findChild meets.
MainButton *TextToolStrip::mainButton() const
{
    return m_host->current() ? m_host->current()->findChild<MainButton *>(QStringLiteral("controlStrip.main")) : nullptr;
}

QWidget *TextToolStrip::buildIdle(Main main, QWidget *parent)
{
    const State state = m_state();
    ControlStrip::Spec spec;
    spec.leading = m_leading;
    // The captured state only provides the figure's first value; refresh() overwrites it on later
    // calls.
    spec.result = [state](QWidget *p) -> QWidget * {
        return new StripFigure(QStringLiteral("Result"), state.figure.value, state.figure.caption, p);
    };
    switch (main) {
    case Main::run:
        spec.main = {state.runTitle, MainButton::Style::primary, QStringLiteral("⌘↩"), state.isEnabled, false,
                     m_actions.run};
        break;
    case Main::save:
        spec.main = {state.saveTitle, MainButton::Style::primary, QStringLiteral("⌘↩"), true, false, m_actions.save};
        break;
    case Main::show:
        // Reads the URL at the click and not when the button is built, because this face stays in
        // place if the saved URL changes to another. If it has become empty by then, the click
        // does nothing.
        spec.main = {QStringLiteral("Show in Files"), MainButton::Style::primary, std::nullopt, true, false, [this] {
                         const QUrl url = m_state().savedURL;
                         if (!url.isEmpty())
                             m_context.desktop().reveal({url});
                     }};
        break;
    }
    return new ControlStrip(spec, parent);
}

// Builds the running face with "Reading…" as a placeholder; refresh() replaces it right after the
// host has shown the face.
QWidget *TextToolStrip::buildRunning(QWidget *parent)
{
    return new StripContainer([this](QWidget *p) -> QWidget * {
        auto *row = new QWidget(p);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StripGroup(QStringLiteral("Working on your computer"), [](QWidget *g) -> QWidget * {
            auto *line = new QWidget(g);
            line->setFixedHeight(44);
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(10);
            lineLayout->addWidget(new Spinner(16, line));
            auto *status = pv::formText(QStringLiteral("Reading…"), pv::TypeToken::title2,
                                        QStringLiteral("textToolStrip.status"), line);
            status->setColor(Palette::fg);
            lineLayout->addWidget(status);
            return line;
        }, row));
        // Takes up the spare width, which pushes the cancel button to the far end of the row.
        layout->addStretch(1);
        layout->addWidget(new MainButton(MainButton::cancel(m_actions.cancel), row));
        return row;
    }, parent);
}
