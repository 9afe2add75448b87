#pragma once

class LanguageModel;
class QThreadPool;

/// What the language tools share for the whole run: the one local language model and the pool their runs
/// take (the background work's language lane), so a long answer never holds a slot the previews need. Neither is owned: the application's
/// services own both and outlive every tool model. A plain value.
struct LanguageServices {
    LanguageModel *model = nullptr;
    QThreadPool *pool = nullptr;

    /// A machine without a model: a model that is never available, and the language lane.
    static LanguageServices none();
};
