#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class ProgressRing;

namespace pv {
class Label;
}

/// What lies over a file's dimmed preview while its job runs: the progress ring, the working title in white
/// and under it the time left (when known) with "you can keep using Pellovane". The owner hands the values in
/// as they change; nothing is rebuilt. Objects are named "jobStage.working", "jobStage.workingTitle" and
/// "jobStage.eta". GUI thread.
class WorkingOverlay final : public QWidget {
    Q_OBJECT

public:
    WorkingOverlay(double fraction, const QString &title, QWidget *parent = nullptr);

    void setFraction(double fraction);
    void setTitle(const QString &title);
    /// The first running item's estimate of the seconds left; none while it has none.
    void setEta(std::optional<double> seconds);

    ProgressRing *ring() const { return m_ring; }
    pv::Label *title() const { return m_title; }
    pv::Label *etaLine() const { return m_eta; }

private:
    ProgressRing *m_ring;
    pv::Label *m_title;
    pv::Label *m_eta;
};
