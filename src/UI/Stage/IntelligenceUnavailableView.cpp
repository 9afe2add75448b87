/*
 * Builds a fixed, centred notice in one column. Everything happens in the constructor, which reads
 * the tool and the gate's reason once and keeps neither, so a changed reason needs a new view. The
 * parts that depend on the input are the symbol and the hint.
 */
#include "UI/Stage/IntelligenceUnavailableView.h"

#include "UI/Settings/SelectableText.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QVBoxLayout>

IntelligenceUnavailableView::IntelligenceUnavailableView(const Tool &tool,
                                                         const IntelligenceGate::Unavailable &unavailable,
                                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("intelligenceUnavailable"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    // This stretch and the equal one after the last line share the spare height, which keeps the
    // block vertically centred.
    column->addStretch(1);
    // Without a bundled symbol the column simply starts with the name, with no gap left for it.
    if (pv::resolvesBundled(tool.symbol))
        column->addWidget(new pv::SymbolView(tool.symbol, 40, Palette::secondaryLabel, this), 0, Qt::AlignHCenter);
    auto *name = new pv::Label(tool.name, pv::TypeToken::title, this);
    name->setObjectName(QStringLiteral("intelligenceUnavailable.name"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto *message = new pv::Label(unavailable.message, pv::TypeToken::body, this);
    message->setObjectName(QStringLiteral("intelligenceUnavailable.message"));
    message->setMaxLines(0);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message->setMaximumWidth(520);
    column->addWidget(message, 0, Qt::AlignHCenter);
    if (unavailable.hint) {
        // The folder is something to type or paste into a file manager: the line can be selected and copied.
        auto *hint = new SelectableText(*unavailable.hint, pv::TypeToken::secondary, std::nullopt, this);
        hint->setObjectName(QStringLiteral("intelligenceUnavailable.hint"));
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A wrapping label placed by alignment gets no height for its width: give it both.
        hint->setFixedWidth(520);
        // The height is measured once, for the same 520 the width is fixed to. Change both numbers
        // together, or the text may be cut off.
        hint->setMinimumHeight(hint->heightForWidth(520));
        column->addWidget(hint, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}
