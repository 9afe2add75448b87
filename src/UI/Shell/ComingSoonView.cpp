/*
 * Builds a centred column of symbol, name, message and optional hint, once, in the constructor.
 * The two static functions choose the texts from the tool and `requirementMet`. Neither input is
 * kept, so a change in the requirement needs a new view.
 */
#include "UI/Shell/ComingSoonView.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QVBoxLayout>

ComingSoonView::ComingSoonView(const Tool &tool, bool requirementMet, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comingSoon"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    // This stretch and the one at the end share the spare height, which keeps the column
    // vertically centred.
    layout->addStretch();
    auto *symbol = new pv::SymbolView(tool.symbol, 40, Palette::secondaryLabel, this);
    symbol->setObjectName(QStringLiteral("comingSoon.symbol"));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *name = new pv::Label(tool.name, pv::TypeToken::title, this);
    name->setObjectName(QStringLiteral("comingSoon.name"));
    layout->addWidget(name, 0, Qt::AlignHCenter);
    auto *line = new pv::Label(message(tool, requirementMet), pv::TypeToken::secondary, this);
    line->setObjectName(QStringLiteral("comingSoon.message"));
    layout->addWidget(line, 0, Qt::AlignHCenter);
    if (const std::optional<QString> how = hint(tool, requirementMet)) {
        auto *hintLine = new pv::Label(*how, pv::TypeToken::secondary, this);
        hintLine->setObjectName(QStringLiteral("comingSoon.hint"));
        hintLine->setMaxLines(0);
        hintLine->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hintLine->setMaximumWidth(520);
        layout->addWidget(hintLine, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

QString ComingSoonView::message(const Tool &tool, bool requirementMet)
{
    // An unmet requirement that has no sentence of its own falls through to "Coming soon".
    if (!requirementMet) {
        if (const auto unmet = ToolRequirements::unmetMessage(tool.requirement))
            return *unmet;
    }
    return QStringLiteral("Coming soon");
}

std::optional<QString> ComingSoonView::hint(const Tool &tool, bool requirementMet)
{
    // A tool without a requirement gets no hint even if `requirementMet` is false: there is
    // nothing to set up.
    if (requirementMet || tool.requirement == ToolRequirement::none)
        return std::nullopt;
    return LanguageModelLocation::setupHint();
}
