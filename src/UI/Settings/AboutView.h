#pragma once

#include <QWidget>

#include <functional>

/// The About content: the application's mark, name and version, what it does, the software it is built
/// with and a button to their acknowledgements. GUI thread.
class AboutView final : public QWidget {
    Q_OBJECT

public:
    /// `version` is the whole line shown ("Version 0.1.0").
    AboutView(const QString &version, std::function<void()> onShowAcknowledgements, QWidget *parent = nullptr);
};
