#pragma once

#include "App/QuickActions/QuickAction.h"

#include <QString>

#include <optional>

/// What the quick-action HUD shows: a running panel with its progress, a done panel or a failed panel. A
/// plain value; equal when every field is (two running phases when their progress is). Any thread.
struct QuickActionHUDModel {
    enum class Phase { running, done, failed };

    QString headline;
    /// A second line; none while running.
    std::optional<QString> detail;
    QString symbol;
    Phase phase = Phase::running;
    /// The progress while running, 0 to 1 as given (0 in the other phases).
    double progress = 0;

    /// "<verb> <n file(s)>…" with the action's symbol and `progress` stored unchanged.
    static QuickActionHUDModel running(QuickAction action, int count, double progress);
    /// "1 file ready" or "<n> files ready", with the line saying where the files went.
    static QuickActionHUDModel done(int successCount);
    /// "Couldn't finish" with `detail`.
    static QuickActionHUDModel failed(const QString &detail);

    /// "1 file" for 1, else "<n> files", in plain digits.
    static QString fileWord(int count);

    bool operator==(const QuickActionHUDModel &) const = default;
};
