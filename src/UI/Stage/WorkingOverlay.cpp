/*
 * Stacks the progress ring, the title and the time line in one centred column. The constructor
 * builds all three once; each setter then writes into its own widget, so the setters can be called
 * in any order and as often as the values change.
 */
#include "UI/Stage/WorkingOverlay.h"

#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/StageRules.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"

#include <QVBoxLayout>

namespace {

// Stands alone until the first setEta(), which then puts the text of StageRules::eta() directly
// before it; a separator has to come from that text.
const QString keepUsing = QStringLiteral("you can keep using Pellovane");

} // namespace

WorkingOverlay::WorkingOverlay(double fraction, const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("jobStage.working"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end centre the group; the 20 px top margin moves that
    // centre down by 10 px.
    column->addStretch(1);
    m_ring = new ProgressRing(fraction, ProgressRing::defaultSize, this);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    m_title = pv::formText(title, pv::TypeToken::title2, QStringLiteral("jobStage.workingTitle"), this);
    m_title->setColor(pv::Dyn{Qt::white, Qt::white});
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addSpacing(3);
    m_eta = pv::formText(keepUsing, pv::TypeToken::body, QStringLiteral("jobStage.eta"), this);
    m_eta->setColor(pv::Dyn{pv::white(0.7), pv::white(0.7)});
    // Digits of equal width keep the centred line from jittering as the seconds change.
    m_eta->setMonoDigits(true);
    m_eta->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(m_eta, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void WorkingOverlay::setFraction(double fraction) { m_ring->setFraction(fraction); }

void WorkingOverlay::setTitle(const QString &title) { pv::setFormText(m_title, title); }

void WorkingOverlay::setEta(std::optional<double> seconds) { pv::setFormText(m_eta, StageRules::eta(seconds) + keepUsing); }
