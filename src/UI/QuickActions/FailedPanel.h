#pragma once

#include "App/QuickActions/QuickActionHUDModel.h"
#include "UI/QuickActions/HUDCard.h"

namespace pv {
class Label;
}

/// The card shown after a quick action produced nothing: a warning mark, the headline and, when there is
/// one, the detail. Updated in place. GUI thread.
class FailedPanel final : public HUDCard {
    Q_OBJECT

public:
    explicit FailedPanel(QWidget *parent = nullptr);

    void setModel(const QuickActionHUDModel &model);

private:
    pv::Label *m_headline;
    pv::Label *m_detail;
};
