/*
 * Lays out the card of the running action once and afterwards only changes what its widgets show.
 * The constructor leaves the picture and most texts empty, and setActivity() fills them from one
 * snapshot of the activity. The Cancel button does nothing to the action itself; it passes the
 * click on as cancelClicked().
 */
#include "UI/QuickActions/RunningPanel.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/ProgressTrack.h"
#include "UI/QuickActions/FileManagerHUDCopy.h"
#include "UI/QuickActions/HUDText.h"

#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using pv::TypeToken;

RunningPanel::RunningPanel(ThumbnailCache &thumbnails, QWidget *parent) : HUDCard(new QVBoxLayout, parent)
{
    setObjectName(QStringLiteral("runningPanel"));
    // The cast holds because this constructor handed a QVBoxLayout to HUDCard, which installed it
    // as the card's layout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    m_thumb = makePanelThumb(thumbnails, FileItem(), this);
    top->addWidget(m_thumb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_headline = HUDText::label(QString(), TypeToken::title2, QStringLiteral("runningPanel.headline"), this);
    m_headline->setColor(Palette::fg);
    m_files = HUDText::label(QString(), TypeToken::small, QStringLiteral("runningPanel.files"), this);
    m_files->setColor(Palette::fg2);
    // A line that is too long loses its middle, so its beginning and its end stay readable.
    m_files->setElide(Qt::ElideMiddle);
    // Ignored keeps a long file line from asking for more width than the fixed card has; the label
    // takes what the row leaves it and elides the rest.
    m_files->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_headline);
    texts->addWidget(m_files);
    top->addLayout(texts, 1);
    column->addLayout(top);

    m_progress = new ProgressTrack(0, 5, false, this);
    m_progress->setObjectName(QStringLiteral("runningPanel.progress"));
    column->addWidget(m_progress);

    auto *status = new QHBoxLayout;
    status->setSpacing(8);
    m_percent = HUDText::label(QString(), TypeToken::small, QStringLiteral("runningPanel.percent"), this);
    m_percent->setColor(Palette::fg2);
    // Digits of equal width keep the text from shifting as the percentage counts up.
    m_percent->setMonoDigits(true);
    m_timeLeft = HUDText::label(QString(), TypeToken::small, QStringLiteral("runningPanel.timeLeft"), this);
    m_timeLeft->setColor(Palette::fg2);
    m_timeLeft->setMonoDigits(true);
    // Takes no keyboard focus, in keeping with the HUD window, which does not accept it.
    m_cancel = HUDText::plainButton(QStringLiteral("Cancel"), TypeToken::small, Palette::fg,
                                    QStringLiteral("runningPanel.cancel"), false, this);
    status->addWidget(m_percent);
    // The stretch keeps the percentage at the left edge and pushes the time left and Cancel to the
    // right, also while the time is hidden.
    status->addStretch();
    status->addWidget(m_timeLeft);
    status->addWidget(m_cancel);
    column->addLayout(status);

    m_waiting = HUDText::label(QString(), TypeToken::caption, QStringLiteral("runningPanel.waiting"), this);
    column->addWidget(m_waiting);

    connect(m_cancel, &QAbstractButton::clicked, this, &RunningPanel::cancelClicked);
}

void RunningPanel::setActivity(const QuickActionCenter::Activity &activity, int waiting)
{
    m_thumb->setUrl(activity.file.url);
    m_thumb->setKind(activity.file.kind);
    HUDText::setText(m_headline, FileManagerHUDCopy::headline(activity));
    HUDText::setText(m_files, FileManagerHUDCopy::filesLine(activity));
    m_progress->setFraction(activity.progress);
    HUDText::setText(m_percent, FileManagerHUDCopy::percent(activity.progress));
    // Without an estimate the label is hidden and its text and accessible name are emptied, so no
    // old time is left behind.
    m_timeLeft->setVisible(activity.secondsLeft.has_value());
    HUDText::setText(m_timeLeft, activity.secondsLeft ? FileManagerHUDCopy::timeLeft(*activity.secondsLeft) : QString());
    // Zero waiting requests hide the line, and the layout gives up its space, so the card gets
    // shorter. With 1 or more it is shown again.
    m_waiting->setVisible(waiting > 0);
    HUDText::setText(m_waiting, FileManagerHUDCopy::waiting(waiting));
}
