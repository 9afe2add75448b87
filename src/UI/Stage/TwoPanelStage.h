#pragma once

#include "UI/Stage/StageContext.h"
#include "UI/Stage/StageServices.h"

#include "App/Intelligence/IntelligenceGate.h"
#include "DesignSystem/Kit/Factory.h"
#include "Model/Tool.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The left panel of a text tool: one video, audio or image file as its preview with its name and facts; one
/// PDF as its pages; anything else as a list with a count and "Add more…". While the tool works nothing can be
/// removed or added. It follows the file list. GUI thread; the context and services outlive it.
class SourcePanel final : public QWidget {
    Q_OBJECT

public:
    SourcePanel(StageContext &context, StageServices services, bool isWorking, QWidget *parent = nullptr);
    void setWorking(bool isWorking);
    /// "preview:<id>", "pdf:<id>" or "list".
    QString shownKey() const;

private:
    void refresh();
    QWidget *buildList(QWidget *parent);

    StageContext &m_context;
    StageServices m_services;
    bool m_isWorking;
    pv::SwapHost *m_host;
};

/// The stage of the text tools: the source panel on the left (240 to 400 px wide, growing with the stage) and
/// the tool's output on a glass panel filling the rest. It shows the unavailable notice while the language
/// model cannot run (before anything else), the drop prompt while the caller says it is empty. The Delete key
/// clears the files unless the tool works or any tool's batch runs. GUI thread; the context, services and
/// availability outlive the stage.
class TwoPanelStage final : public QWidget {
    Q_OBJECT

public:
    struct Spec {
        Tool tool;
        QString emptyPrompt;
        QString formats;
        bool isEmpty = false;
        bool isWorking = false;
        pv::Factory output;
    };

    TwoPanelStage(StageContext &context, StageServices services, const IntelligenceGate &availability,
                  Spec spec, QWidget *parent = nullptr);

    /// The source panel's width for a stage `available` px wide inside its 24-px sides: W − 516 held to 240…400.
    static int sourceWidth(int available);

    void setEmpty(bool isEmpty);
    void setWorking(bool isWorking);
    /// Replaces the output panel's content when `key` changes.
    void showOutput(const QString &key, const pv::Factory &output);
    /// "unavailable", "empty" or "panels".
    QString stateKey() const;
    /// Evaluates the availability and the caller's state again.
    void refresh();
    void deleteCommand();

private:
    class Panels;

    StageContext &m_context;
    StageServices m_services;
    const IntelligenceGate &m_availability;
    Spec m_spec;
    QString m_outputKey;
    pv::SwapHost *m_host;
    QPointer<Panels> m_panels;
};

/// A centred notice for the output panel: a spinner or a symbol (in the failure colour when a retry is
/// offered), a title, a detail and, with `retry`, "Try again". GUI thread.
class OutputPlaceholder final : public QWidget {
    Q_OBJECT

public:
    OutputPlaceholder(const QString &symbol, const QString &title, const QString &detail, bool spinner = false,
                      std::function<void()> retry = {}, QWidget *parent = nullptr);
};

/// The finished text: a title, "Saved · Show" when it was saved, "Copy" (then "Copied"), and the editable
/// text. Edits go back to the caller through `edited`. GUI thread; the desktop outlives the view.
class TextOutput final : public QWidget {
    Q_OBJECT

public:
    TextOutput(pv::Desktop &desktop, const QString &title, const QString &text, std::optional<QUrl> savedURL,
               QWidget *parent = nullptr);

    QString text() const;
    /// Shows `text` without emitting `edited`.
    void setText(const QString &text);
    /// Shows "Saved · Show" for `savedURL`, or hides it without one; the text and its editing stay as they are.
    void setSavedURL(const std::optional<QUrl> &savedURL);
    bool isCopied() const { return m_copied; }
    void copy();

Q_SIGNALS:
    void edited(const QString &text);

private:
    pv::Desktop &m_desktop;
    QPlainTextEdit *m_editor;
    QPushButton *m_show;
    QPushButton *m_copy;
    std::optional<QUrl> m_savedURL;
    bool m_copied = false;
};
