#pragma once

#include "UI/Stage/StageServices.h"
#include "UI/Video/JobToolStage.h"

#include <QWidget>

#include <memory>

class ScanToPdfModel;
class StageContext;

namespace pv {
class Label;
template <class Id>
class KeyedList;
} // namespace pv

/// The photos in page order: "One page each, top to bottom" with "<n> photos become one PDF", then one file
/// row per listed file (each removable) on an inset card, a hairline and "Add more…". The pages follow the
/// working list. GUI thread; the context and services outlive it.
class PageOrderList final : public QWidget {
    Q_OBJECT

public:
    PageOrderList(StageContext &context, StageServices services, QWidget *parent = nullptr);
    ~PageOrderList() override;

private:
    void refresh();

    StageContext &m_context;
    StageServices m_services;
    pv::Label *m_caption;
    std::unique_ptr<pv::KeyedList<QUuid>> m_rows;
};

/// The scan-to-PDF tool's main area: one job over every photo of the list, never a queue. One photo shows
/// its preview; two or more the page list. GUI thread.
class ScanToPdfStage final : public JobToolStage {
    Q_OBJECT

public:
    ScanToPdfStage(const ToolStageInputs &inputs, ScanToPdfModel &scanToPdf, QWidget *parent = nullptr);
};
