/*
 * Stacks a warning symbol, a message and a retry button in one centred column. The card does not
 * change itself on a click: it only runs the callback given at construction, and the caller
 * decides what happens next.
 */
#include "UI/Stage/FailedResult.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPushButton>
#include <QVBoxLayout>

FailedResult::FailedResult(const QString &message, std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("failedResult"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    // This stretch and the equal one after the button share the spare height, so the group stays
    // vertically centred.
    column->addStretch(1);
    column->addWidget(new pv::SymbolView(QStringLiteral("exclamationmark.triangle"), 40, Palette::fail, this), 0,
                      Qt::AlignHCenter);
    auto *text = new pv::Label(message, pv::TypeToken::title2, this);
    text->setObjectName(QStringLiteral("failedResult.message"));
    text->setMaxLines(0);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setMaximumWidth(520);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto *retry = new QPushButton(QStringLiteral("Try again"), this);
    retry->setObjectName(QStringLiteral("failedResult.retry"));
    retry->setProperty("pvSize", QStringLiteral("large"));
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        // Calling an empty std::function throws, so a card built without a callback ignores the
        // click.
        if (onRetry)
            onRetry();
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
