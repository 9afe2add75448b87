#pragma once

#include "App/Intelligence/IntelligenceAvailability.h"
#include "Model/Tool.h"

#include <QWidget>

/// A centred notice for a tool the local language model cannot serve now: the tool's symbol, its name and
/// why. When the reason names a settings page, "Open System Settings" opens it through `openSettings`;
/// without one no button is shown. GUI thread.
class IntelligenceUnavailableView final : public QWidget {
    Q_OBJECT

public:
    IntelligenceUnavailableView(const Tool &tool, const IntelligenceAvailability::Unavailable &unavailable,
                                std::function<void(const QUrl &)> openSettings = {}, QWidget *parent = nullptr);
};
