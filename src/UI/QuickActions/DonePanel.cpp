/*
 * Builds the card for a finished quick action, once, from the activity it is given. The texts come
 * from FileManagerHUDCopy and serve both the labels and the accessible name. The card keeps its
 * own copy of the activity and only signals a click on its button; FileManagerHUD reads that copy
 * back through activity() and passes it to the centre.
 */
#include "UI/QuickActions/DonePanel.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/QuickActions/FileManagerHUDCopy.h"
#include "UI/QuickActions/HUDText.h"

#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

/// "Show" on a filled capsule: white with dark text in the dark scheme, near-black with white text in the
/// light one.
pv::Button *makeShowButton(QWidget *parent)
{
    auto *button = new pv::Button(parent);
    button->setObjectName(QStringLiteral("donePanel.show"));
    button->setAccessibleName(QStringLiteral("Show"));
    button->setAccessibleDescription(QStringLiteral("Show in Files"));
    button->setToolTip(QStringLiteral("Show in Files"));
    // Keeps a click or the Tab key from moving keyboard focus to the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(34);
    // Half the fixed height of 34, which makes the ends full half circles; change the two
    // together.
    button->setRadius(17);
    // The first colour of the pair is for the dark scheme, the second for the light one. The
    // label's pair below has to contrast with it in both.
    button->setBackground([](const pv::Button &) { return std::optional(pv::Dyn{Qt::white, pv::hex(0x141518)}); });
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 0, 16, 0);
    auto *face = new pv::Label(QStringLiteral("Show"), TypeToken::bodyStrong, button);
    face->setColor(pv::Dyn{Palette::selFg, Qt::white});
    // The button already carries the accessible name, so the label inside gets none of its own.
    face->setAccessibleName(QString());
    row->addWidget(face);
    return button;
}

} // namespace

DonePanel::DonePanel(ThumbnailCache &thumbnails, const QuickActionCenter::Activity &activity, QWidget *parent)
    : HUDCard(new QHBoxLayout, parent), m_activity(activity)
{
    setObjectName(QStringLiteral("donePanel"));
    // The cast holds because the constructor passes a QHBoxLayout to HUDCard; a different layout
    // type there would need a change here too.
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->setSpacing(14);
    row->addWidget(makePanelThumb(thumbnails, activity.file, this));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title = FileManagerHUDCopy::doneTitle(activity);
    const QString result = FileManagerHUDCopy::result(activity);
    const QString failures = FileManagerHUDCopy::failuresLine(activity);
    auto *titleLabel = HUDText::label(title, TypeToken::title2, QStringLiteral("donePanel.title"), this);
    titleLabel->setColor(Palette::fg);
    titleLabel->setElide(Qt::ElideMiddle);
    // With an ignored width hint a long file name can't widen the card; it is shortened in the
    // middle, which keeps its start and its extension readable.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *resultLabel = HUDText::label(result, TypeToken::small, QStringLiteral("donePanel.result"), this);
    resultLabel->setColor(Palette::fg2);
    resultLabel->setMonoDigits(true);
    resultLabel->setMaxLines(0);
    texts->addWidget(titleLabel);
    texts->addWidget(resultLabel);
    // Created only when there is a failure to report, so a clean finish leaves no empty row or
    // extra spacing.
    if (!failures.isEmpty()) {
        auto *failuresLabel = HUDText::label(failures, TypeToken::small, QStringLiteral("donePanel.failures"), this);
        failuresLabel->setColor(Palette::failText);
        failuresLabel->setMaxLines(0);
        texts->addWidget(failuresLabel);
    }
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto *show = makeShowButton(this);
    row->addWidget(show, 0, Qt::AlignVCenter);

    // Joining with an empty failures line leaves a space at the end, which trimmed() takes off.
    setAccessibleName(QStringList{title, result, failures}.join(QLatin1Char(' ')).trimmed());
    connect(show, &QAbstractButton::clicked, this, &DonePanel::showClicked);
}
