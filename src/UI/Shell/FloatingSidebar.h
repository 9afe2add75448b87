#pragma once

#include "DesignSystem/Kit/GlassFrame.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

class QVBoxLayout;
class ShellContext;

/// The floating tool list: the search button, "For this file" (the first file's suggested tools, named for
/// the current files) and "All tools" (one group per category), on a 256-wide glass panel. Where it stands is
/// the window's affair. GUI thread; the context must outlive the panel.
class FloatingSidebar final : public pv::GlassFrame {
    Q_OBJECT

public:
    static constexpr int panelWidth = 256;

    explicit FloatingSidebar(ShellContext &context, QWidget *parent = nullptr);

private:
    void refreshSuggestions();

    /// Each suggested row's tool id, shown title and whether its requirement is met: the rows are rebuilt only
    /// when these change, not at every change of the files.
    using Suggestions = QList<std::tuple<QString, QString, bool>>;
    std::optional<Suggestions> m_suggested;

    ShellContext &m_context;
    QWidget *m_suggestions;
    QVBoxLayout *m_suggestionRows;
};
