#pragma once

#include "UI/Video/VideoTexts.h"

#include "DesignSystem/Kit/Factory.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class MainButton;
class StripContext;
class StripFigure;

namespace pv {
class SwapHost;
}

/// The strip of the tools whose result is text or a table (summaries, notes, chapters, receipts): while the
/// tool works, "Working on your computer" with its status and Cancel (Ctrl+.); otherwise the quick controls,
/// the result figure and one main button that runs (Ctrl+Return), saves a result (Ctrl+Return), or, once
/// saved, shows the file in the file manager. It reads `state()` again on every `refresh()`; the owner calls
/// that on its model's signals. GUI thread; the context outlives the strip.
class TextToolStrip final : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool isRunning = false;
        QString status;
        bool canSave = false;
        QUrl savedURL;
        QString runTitle;
        QString saveTitle;
        bool isEnabled = true;
        FigureText figure;
    };
    struct Actions {
        std::function<void()> run;
        std::function<void()> save;
        std::function<void()> cancel;
    };
    /// What the main button does now.
    enum class Main { run, save, show };
    static Main mainOf(const State &state);

    TextToolStrip(StripContext &context, pv::Factory leading, std::function<State()> state, Actions actions,
                  QWidget *parent = nullptr);

    void refresh();
    MainButton *mainButton() const;

private:
    QWidget *buildIdle(Main main, QWidget *parent);
    QWidget *buildRunning(QWidget *parent);

    StripContext &m_context;
    pv::Factory m_leading;
    std::function<State()> m_state;
    Actions m_actions;
    pv::SwapHost *m_host;
};
