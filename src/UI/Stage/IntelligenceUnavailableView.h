#pragma once

#include "App/Intelligence/IntelligenceGate.h"
#include "Model/Tool.h"

#include <QWidget>

/// A centred notice for a tool the local language model cannot serve now: the tool's symbol, its name, why
/// and, when there is one, what the user can do about it. No desktop has a settings page that installs a language model, so it offers no settings button.
/// GUI thread.
class IntelligenceUnavailableView final : public QWidget {
    Q_OBJECT

public:
    IntelligenceUnavailableView(const Tool &tool, const IntelligenceGate::Unavailable &unavailable,
                                QWidget *parent = nullptr);
};
