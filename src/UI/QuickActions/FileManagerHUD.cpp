/*
 * Keeps the column of quick-action cards in step with the centre. Four of the centre's signals
 * lead to one refresh(), which reads the whole state again instead of applying single changes, so
 * their order doesn't matter. Done cards come and go by identifier, while the running and failure
 * cards exist throughout and are shown or hidden. Clicks travel the other way, from a card's
 * signal to a call on the centre.
 */
#include "UI/QuickActions/FileManagerHUD.h"

#include "UI/QuickActions/DonePanel.h"
#include "UI/QuickActions/FailedPanel.h"
#include "UI/QuickActions/RunningPanel.h"

#include "App/QuickActions/QuickActionCenter.h"

#include <QVBoxLayout>

FileManagerHUD::FileManagerHUD(QuickActionCenter &center, ThumbnailCache &thumbnails, QWidget *parent)
    : QWidget(parent), m_center(center), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("fileManagerHUD"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *done = new QVBoxLayout;
    done->setSpacing(12);
    column->addLayout(done);
    // Makes the card for one identifier by looking its activity up among the finished panels. An
    // identifier not found there would give a card of a default activity.
    m_done = std::make_unique<pv::KeyedList<QUuid>>(done, [this](const QUuid &id, QWidget *parent) -> QWidget * {
        QuickActionCenter::Activity activity;
        for (const QuickActionCenter::Activity &panel : m_center.finishedPanels()) {
            if (panel.id == id)
                activity = panel;
        }
        auto *card = new DonePanel(m_thumbnails, activity, parent);
        connect(card, &DonePanel::showClicked, this, [this, card] { m_center.show(card->activity()); });
        // A widget created under a parent that is already visible starts out hidden, and
        // cardRegion() would leave it out.
        card->show();
        return card;
    });
    m_running = new RunningPanel(thumbnails, this);
    m_failed = new FailedPanel(this);
    column->addWidget(m_running, 0, Qt::AlignRight);
    column->addWidget(m_failed, 0, Qt::AlignRight);
    connect(m_running, &RunningPanel::cancelClicked, this, [this] { m_center.cancel(); });

    connect(&center, &QuickActionCenter::activityChanged, this, &FileManagerHUD::refresh);
    connect(&center, &QuickActionCenter::finishedPanelsChanged, this, &FileManagerHUD::refresh);
    connect(&center, &QuickActionCenter::hudChanged, this, &FileManagerHUD::refresh);
    connect(&center, &QuickActionCenter::waitingCountChanged, this, &FileManagerHUD::refresh);
    // Takes in what the centre already holds; it has to come last, as refresh() uses the list and
    // both panels created above.
    refresh();
}

FileManagerHUD::~FileManagerHUD() = default;

void FileManagerHUD::refresh()
{
    QList<QUuid> ids;
    for (const QuickActionCenter::Activity &panel : m_center.finishedPanels())
        ids.append(panel.id);
    m_done->setIds(ids);

    const std::optional<QuickActionCenter::Activity> &activity = m_center.activity();
    if (activity)
        m_running->setActivity(*activity, m_center.waitingCount());
    m_running->setVisible(activity.has_value());
    // A request that runs hides an earlier failure. The order of the tests also matters: the model
    // is dereferenced only after it is known to exist.
    const bool failed = !activity && m_center.hud() && m_center.hud()->phase == QuickActionHUDModel::Phase::failed;
    if (failed)
        m_failed->setModel(*m_center.hud());
    m_failed->setVisible(failed);
    // Sent after the visibilities are set, so a receiver that asks for cardRegion() gets the new
    // state.
    Q_EMIT cardsChanged();
}

// Unites the outlines of the cards, each moved from its own coordinates to this widget's; the gaps
// between cards stay outside the region. isVisibleTo() judges a card relative to this widget, so
// the result doesn't depend on the HUD itself being on screen.
QRegion FileManagerHUD::cardRegion() const
{
    QRegion region;
    for (const HUDCard *card : findChildren<HUDCard *>()) {
        if (card->isVisibleTo(this))
            region += QRegion(card->outline().toFillPolygon().toPolygon()).translated(card->mapTo(this, QPoint()));
    }
    return region;
}
