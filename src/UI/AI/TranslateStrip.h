#pragma once

#include <QWidget>

class AppModel;
class StripContext;
class TranslateModel;

namespace pv {
class SwapHost;
} // namespace pv

/// The translate strip: idle, the target language menu, "1 document" / "3 documents" (text only, on this
/// computer), the options and "Translate" (Ctrl+Return); running, the whole percent "done" into the target
/// with Cancel (Ctrl+.); done with two or more documents, "Done" "s of n" and "Show in Files", which shows the
/// translated files. GUI thread; the models and the context outlive the strip.
class TranslateStrip final : public QWidget {
    Q_OBJECT

public:
    TranslateStrip(StripContext &context, AppModel &app, TranslateModel &translate, QWidget *parent = nullptr);

private:
    void refresh();
    QWidget *buildIdle(QWidget *parent);
    QWidget *buildRunning(QWidget *parent);
    QWidget *buildDone(QWidget *parent);

    StripContext &m_context;
    AppModel &m_app;
    TranslateModel &m_translate;
    pv::SwapHost *m_host;
};
