/*
 * Lays out one line of text over the progress track and fills both from a single `Values`. The
 * constructor builds the labels empty and then goes through `setValues`, the same path later
 * updates take, so texts, track and spoken name change together. Equal values return early and
 * touch no widget.
 */
#include "UI/Strips/StripProgress.h"

#include "UI/Components/ProgressTrack.h"

#include "DesignSystem/Kit/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StripProgress::StripProgress(const Values &values, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stripProgress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    // displayM is the bold step of the scale nearest the large figure; its digits stay in fixed cells.
    m_figure = new pv::Label({}, pv::TypeToken::displayM, this);
    m_figure->setObjectName(QStringLiteral("stripProgress.figure"));
    m_caption = new pv::Label({}, pv::TypeToken::body, this);
    m_caption->setObjectName(QStringLiteral("stripProgress.caption"));
    m_caption->setColor(Palette::fg2);
    m_trailing = new pv::Label({}, pv::TypeToken::body, this);
    m_trailing->setObjectName(QStringLiteral("stripProgress.trailing"));
    m_trailing->setColor(Palette::fg2);
    m_trailing->setMonoDigits(true);
    line->addWidget(m_figure, 0, Qt::AlignBottom);
    line->addWidget(m_caption, 0, Qt::AlignBottom);
    line->addStretch(1);
    // Keeps a gap before the trailing text when the stretch has shrunk to nothing.
    line->addSpacing(8);
    line->addWidget(m_trailing, 0, Qt::AlignBottom);
    stack->addLayout(line);
    m_track = new ProgressTrack(0, 8, true, this);
    m_track->setObjectName(QStringLiteral("stripProgress.track"));
    stack->addWidget(m_track);
    m_values.fraction = -1; // differs from any value, so the first set paints
    setValues(values);
}

void StripProgress::setValues(const Values &values)
{
    if (values == m_values)
        return;
    m_values = values;
    m_figure->setText(values.figure);
    m_caption->setText(values.caption);
    m_trailing->setText(values.trailing.value_or(QString()));
    // Without a value the label is hidden; an empty string still counts as a value and leaves it
    // shown.
    m_trailing->setVisible(values.trailing.has_value());
    m_track->setFraction(values.fraction);
    // Figure "13%", caption "done" and trailing "0:42" read as "13% done, 0:42"; without a
    // trailing text the comma goes too.
    QStringList spoken{values.figure + QLatin1Char(' ') + values.caption};
    if (values.trailing)
        spoken << *values.trailing;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}
