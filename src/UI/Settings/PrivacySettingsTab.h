#pragma once

#include "Engine/NetworkPolicy.h"

#include <QList>
#include <QWidget>

/// The Privacy tab: what stays on the computer, and each connection the application makes with the hosts it
/// reaches (selectable, so they can be copied into a firewall). GUI thread.
class PrivacySettingsTab final : public QWidget {
    Q_OBJECT

public:
    explicit PrivacySettingsTab(const QList<NetworkPolicy::Disclosure> &disclosures, QWidget *parent = nullptr);
};
