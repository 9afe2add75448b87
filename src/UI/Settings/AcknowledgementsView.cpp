/*
 * Builds the credits screen once, in its constructor: an optional back button, a title, a line of
 * thanks and a scrolling column with one row per entry. The view keeps a pointer to the back
 * button alone, because its icon is the one thing redrawn later. A palette change comes in through
 * changeEvent and goes on to tintSymbols, which the constructor also calls once for the first
 * icon.
 */
#include "UI/Settings/AcknowledgementsView.h"

#include "UI/Settings/AcknowledgementRow.h"
#include "UI/Settings/Divider.h"
#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using pv::TypeToken;

AcknowledgementsView::AcknowledgementsView(QList<Acknowledgement> entries, QStringList licenseFolders,
                                           pv::Desktop &desktop, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("acknowledgements"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    column->addLayout(header);
    // Tested before the callback is moved into the click handler below. With an empty callback
    // m_back stays null, which tintSymbols relies on.
    if (onBack) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("acknowledgements.back"));
        m_back->setText(QStringLiteral("About"));
        m_back->setAccessibleName(QStringLiteral("About"));
        m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_back->setAutoRaise(true);
        connect(m_back, &QToolButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
        header->addWidget(m_back);
    }
    header->addStretch();

    column->addWidget(settingsText(QStringLiteral("Acknowledgements"), TypeToken::title,
                                   QStringLiteral("acknowledgements.title"), this));
    column->addWidget(settingsNote(QStringLiteral("Pellovane includes the open-source software and models below. "
                                                  "Thank you to everyone who makes them."),
                                   QStringLiteral("acknowledgements.thanks"), this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("acknowledgements.list"));
    // The list takes the viewport's width, so with the horizontal bar off the rows have to fit
    // that width and only scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab skips the scroll area itself and goes on to the controls in its rows.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(16);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        rows->addWidget(new AcknowledgementRow(entries[index], licenseFolders, desktop, list));
        // Dividers go between rows, not after the last: three entries get two, one entry or an
        // empty list gets none.
        if (index + 1 < entries.size()) {
            auto *divider = new Divider(list);
            divider->setObjectName(QStringLiteral("acknowledgements.divider"));
            rows->addWidget(divider);
        }
    }
    // Takes up spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch();
    // The scroll area takes ownership of the list here.
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    tintSymbols();
}

void AcknowledgementsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icon is a pixmap drawn in a fixed colour, so it does not follow the palette by itself.
    if (event->type() == QEvent::PaletteChange)
        tintSymbols();
}

void AcknowledgementsView::tintSymbols()
{
    // Null when there is no back button, and also for a palette change that arrives before the
    // constructor has made it.
    if (!m_back)
        return;
    constexpr int side = 12;
    m_back->setIcon(pv::symbolPixmap(QStringLiteral("chevron.left"), side, pv::color(this, Palette::fg), devicePixelRatioF()));
    m_back->setIconSize(QSize(side, side));
}
