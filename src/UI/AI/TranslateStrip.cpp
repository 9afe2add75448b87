/*
 * Shows the translate strip as one of three rows (idle, running or done), picked from the state of
 * the translate model. Signals from the model and changes to the file list lead to refresh, which
 * hands the SwapHost a key and a builder for the row that fits. The rows read the model when they
 * are built or clicked, and listen to it for values that change while they stand. User actions go
 * straight to the model as new options, a start or a cancel, and its signals then bring the next
 * row.
 */
#include "UI/AI/TranslateStrip.h"

#include "UI/AI/TranslatePanel.h"
#include "UI/AI/TranslateTexts.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripContext.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/StripRow.h"
#include "UI/Strips/StripTexts.h"

#include "App/AI/TranslateModel.h"
#include "App/AppModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Platform/Desktop/Desktop.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

QString targetName(const TranslateModel &translate)
{
    return TranslateLanguages::displayName(translate.options().target);
}

} // namespace

TranslateStrip::TranslateStrip(StripContext &context, AppModel &app, TranslateModel &translate, QWidget *parent)
    : QWidget(parent), m_context(context), m_app(app), m_translate(translate), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("translateStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    // refresh takes nothing from the signals and reads the whole state again, so these may arrive
    // in any order or several at a time. The direct call at the end picks the first row, because a
    // run may already be going when the strip is made.
    connect(&m_translate, &TranslateModel::isRunningChanged, this, &TranslateStrip::refresh);
    connect(&m_translate, &TranslateModel::isFinishedChanged, this, &TranslateStrip::refresh);
    connect(&m_translate, &TranslateModel::itemsChanged, this, &TranslateStrip::refresh);
    connect(&m_app, &AppModel::filesChanged, this, &TranslateStrip::refresh);
    refresh();
}

void TranslateStrip::refresh()
{
    // Done is tested first and needs at least two items. A finished run of one document falls
    // through, and once it is no longer running the strip is back on the idle row.
    if (m_translate.isFinished() && m_translate.items().size() >= 2) {
        m_host->show(QStringLiteral("done"), [this](QWidget *parent) { return buildDone(parent); });
        return;
    }
    if (m_translate.isRunning()) {
        m_host->show(QStringLiteral("running"), [this](QWidget *parent) { return buildRunning(parent); });
        return;
    }
    // The title and the figure follow the number of files.
    m_host->show(QStringLiteral("idle:%1").arg(m_app.files().size()), [this](QWidget *parent) { return buildIdle(parent); });
}

QWidget *TranslateStrip::buildIdle(QWidget *parent)
{
    // The count is captured by value, so the title, the figure and the enabled state of one idle
    // row agree. Going from 2 to 3 files changes the key in refresh from "idle:2" to "idle:3".
    const int count = int(m_app.files().size());
    ControlStrip::Spec spec;
    spec.leading = [this](QWidget *p) -> QWidget * {
        return new StripGroup(QStringLiteral("Translate to"), [this](QWidget *q) -> QWidget * {
            auto *menu = new StripMenu(targetName(m_translate), [this](QMenu &m) {
                m.addSection(QStringLiteral("Language"));
                // An action group is exclusive by default, so checking one language unchecks the
                // previous one. Its parent is the menu, which therefore owns it.
                auto *group = new QActionGroup(&m);
                for (const TranslateLanguage language : TranslateLanguages::allCases()) {
                    QAction *action = m.addAction(TranslateLanguages::displayName(language));
                    action->setCheckable(true);
                    action->setChecked(m_translate.options().target == language);
                    group->addAction(action);
                    connect(action, &QAction::triggered, this, [this, language] {
                        // Starts from a copy of the current options and changes the target alone,
                        // so what was set in the inspector is kept.
                        TranslateOptions options = m_translate.options();
                        options.target = language;
                        m_translate.setOptions(options);
                    });
                }
            }, q);
            menu->setObjectName(QStringLiteral("translateStrip.language"));
            // The menu is the context object, so the connection ends with it when the idle row is
            // replaced. Without that the lambda could touch a deleted menu.
            connect(&m_translate, &TranslateModel::optionsChanged, menu, [this, menu] { menu->setTitle(targetName(m_translate)); });
            return menu;
        }, p);
    };
    spec.result = [count](QWidget *p) -> QWidget * {
        auto *figure = new StripFigure(QStringLiteral("Result"), TranslateTexts::documents(count),
                                       QStringLiteral("Text only · on your computer"), p);
        figure->setObjectName(QStringLiteral("translateStrip.result"));
        return figure;
    };
    spec.options = [this](QWidget *p) -> QWidget * { return new TranslateInspector(m_translate, p); };
    spec.main.title = TranslateTexts::mainTitle(count);
    // With no files the title reads "Translate 0 documents" and the button is disabled.
    spec.main.isEnabled = count > 0;
    // The files are read when the button is pressed, not when the row is built.
    spec.main.action = [this] { m_translate.start(m_app.files()); };
    return new ControlStrip(spec, parent);
}

QWidget *TranslateStrip::buildRunning(QWidget *parent)
{
    return new StripContainer(
        [this](QWidget *p) -> QWidget * {
            auto *row = new QWidget(p);
            QHBoxLayout *line = makeStripRow(row);
            auto *progress = new StripProgress({}, row);
            progress->setObjectName(QStringLiteral("translateStrip.progress"));
            line->addWidget(progress, 1);
            line->addWidget(new MainButton(MainButton::cancel([this] { m_translate.cancel(); }), row));
            // Captures the bare progress pointer, which is sound because both connections below
            // use that widget as their context and end with it. The call after them fills in the
            // values at once, since no signal may come for a while.
            const auto follow = [this, progress] {
                const double fraction = m_translate.overallProgress();
                progress->setValues({StripTexts::percent(fraction), QStringLiteral("done"),
                                     QStringLiteral("into ") + targetName(m_translate), fraction});
            };
            connect(&m_translate, &TranslateModel::itemChanged, progress, follow);
            connect(&m_translate, &TranslateModel::itemsChanged, progress, follow);
            follow();
            return row;
        },
        parent);
}

QWidget *TranslateStrip::buildDone(QWidget *parent)
{
    return new StripContainer(
        [this](QWidget *p) -> QWidget * {
            auto *row = new QWidget(p);
            QHBoxLayout *line = makeStripRow(row);
            // The first number counts successes and the second all items, so three documents with
            // one failure read "2 of 3".
            auto *figure = new StripFigure(QStringLiteral("Done"),
                                           QStringLiteral("%1 of %2").arg(m_translate.successCount()).arg(m_translate.items().size()),
                                           QStringLiteral("Translated to ") + targetName(m_translate), row);
            figure->setObjectName(QStringLiteral("translateStrip.done"));
            line->addWidget(figure);
            line->addStretch(1);
            MainButton::Spec show;
            show.title = QStringLiteral("Show in Files");
            show.hint = std::nullopt;
            show.action = [this] {
                // The list is built at the click from the model's results, one output for each
                // result, and handed over in a single call.
                QList<QUrl> outputs;
                for (const FileResult &result : m_translate.results())
                    outputs.append(result.outputURL);
                m_context.desktop().reveal(outputs);
            };
            line->addWidget(new MainButton(show, row));
            return row;
        },
        parent);
}
