#include "UI/Settings/AcknowledgementsView.h"

#include "UI/Settings/AcknowledgementRow.h"
#include "UI/Settings/Divider.h"
#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Symbols.h"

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
    if (onBack) {
        auto *back = new QToolButton(this);
        back->setObjectName(QStringLiteral("acknowledgements.back"));
        back->setText(QStringLiteral("About"));
        back->setAccessibleName(QStringLiteral("About"));
        back->setIcon(pv::symbol(QStringLiteral("chevron.left")));
        back->setIconSize(QSize(12, 12));
        back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        back->setAutoRaise(true);
        connect(back, &QToolButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
        header->addWidget(back);
    }
    header->addStretch();

    column->addWidget(settingsText(QStringLiteral("Acknowledgements"), TypeToken::title,
                                   QStringLiteral("acknowledgements.title"), this));
    column->addWidget(settingsNote(QStringLiteral("Pellovane includes the open-source software and models below. "
                                                  "Thank you to everyone who makes them."),
                                   QStringLiteral("acknowledgements.thanks"), this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("acknowledgements.list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(16);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        rows->addWidget(new AcknowledgementRow(entries[index], licenseFolders, desktop, list));
        if (index + 1 < entries.size()) {
            auto *divider = new Divider(list);
            divider->setObjectName(QStringLiteral("acknowledgements.divider"));
            rows->addWidget(divider);
        }
    }
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}
