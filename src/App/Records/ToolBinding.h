#pragma once

#include "App/Records/ToolRecord.h"
#include "App/Records/ToolServices.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Platform/Core/HelperPrograms.h"

#include <QObject>

#include <type_traits>

class PdfUnlockPrompt;

/// Fills a record's functions from its model's own interface, so a family writes only what is particular to
/// the tool: the model is made with the services its constructor takes (all of them, the results policy, or
/// none); a model with a runner gets `runner`, `cancel` and `resetRun`; one with `reset()` and no runner
/// resets its result; the start follows `record.start` and must match a `start` the model has.
namespace ToolBinding {

template <class Model>
Model *as(QObject *model)
{
    return static_cast<Model *>(model);
}

template <class Model>
const Model *as(const QObject *model)
{
    return static_cast<const Model *>(model);
}

template <class Model>
ToolRecord bind(ToolRecord record)
{
    static_assert(std::is_base_of_v<QObject, Model>);
    record.makeModel = [](const ToolServices &services, QObject *owner) -> QObject * {
        if constexpr (std::is_constructible_v<Model, const ToolServices &, QObject *>)
            return new Model(services, owner);
        else if constexpr (std::is_constructible_v<Model, const OutputPolicy &, QObject *>)
            return new Model(services.outputs, owner);
        else
            return new Model(owner);
    };

    constexpr bool hasRunner = requires(const Model *m) { m->runner(); };
    if constexpr (hasRunner) {
        record.runner = [](const QObject *model) { return as<Model>(model)->runner(); };
        record.cancel = [](QObject *model) { as<Model>(model)->cancel(); };
        record.resetRun = [](QObject *model) { as<Model>(model)->runner()->reset(); };
    } else if constexpr (requires(Model *m) { m->reset(); }) {
        record.resetRun = [](QObject *model) { as<Model>(model)->reset(); };
    }
    if constexpr (hasRunner && requires(Model *m) { m->reset(); })
        record.resetEditor = [](QObject *model) { as<Model>(model)->reset(); };

    switch (record.start) {
    case ToolStart::none: break;
    case ToolStart::wholeList:
        if constexpr (requires(Model *m, const QList<FileItem> &files) { m->start(files); })
            record.startWith = [](QObject *model, const QList<FileItem> &files) { as<Model>(model)->start(files); };
        break;
    case ToolStart::firstFile:
        if constexpr (requires(Model *m, const FileItem &file) { m->start(file); })
            record.startWith = [](QObject *model, const QList<FileItem> &files) {
                if (!files.isEmpty())
                    as<Model>(model)->start(files.first());
            };
        break;
    case ToolStart::withoutFiles:
        if constexpr (requires(Model *m) { m->start(); })
            record.startWith = [](QObject *model, const QList<FileItem> &) { as<Model>(model)->start(); };
        break;
    }
    Q_ASSERT_X(record.start == ToolStart::none || record.startWith, "ToolBinding::bind",
               "the model has no start of the kind its record names");

    if constexpr (requires(Model *m) { m->commitPendingEdit(nullptr); })
        record.commitPendingEdit = [](QObject *model) { as<Model>(model)->commitPendingEdit(nullptr); };
    if constexpr (requires(Model *m, HelperPrograms p) { m->setHelperPrograms(p); })
        record.setHelperPrograms = [](QObject *model, const HelperPrograms &programs) {
            as<Model>(model)->setHelperPrograms(programs);
        };
    if constexpr (requires(Model *m, PdfUnlockPrompt *p) { m->setUnlockPrompt(p); })
        record.setUnlockPrompt = [](QObject *model, PdfUnlockPrompt *prompt) { as<Model>(model)->setUnlockPrompt(prompt); };
    if constexpr (requires(Model *m, const QUrl &url) { m->setLogo(url); })
        record.setLogo = [](QObject *model, const QUrl &image) { as<Model>(model)->setLogo(image); };
    return record;
}

} // namespace ToolBinding
