#include "UI/Strips/ControlStrip.h"

#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/StripDivider.h"
#include "UI/Strips/StripRow.h"
#include "UI/Strips/YieldingSlot.h"

#include <QHBoxLayout>

namespace {

pv::Factory controlRow(const ControlStrip::Spec &spec)
{
    return [spec](QWidget *parent) {
        auto *row = new QWidget(parent);
        row->setObjectName(QStringLiteral("controlStrip.row"));
        QHBoxLayout *layout = makeStripRow(row);
        if (spec.leading)
            layout->addWidget(spec.leading(row));
        // The divider parts the leading controls from the result; with no result it would part them from nothing.
        if (spec.result) {
            auto *divider = new StripDivider(row);
            // Hidden, it keeps its place: its going never gives the result the room to come back.
            QSizePolicy policy = divider->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            divider->setSizePolicy(policy);
            layout->addWidget(divider);
            // When even the compact row is too wide, the result gives way first, with its divider: the choices
            // before it and the buttons after it are what a person must read whole.
            auto *result = new YieldingSlot(spec.result, row);
            QObject::connect(result, &YieldingSlot::givenWayChanged, divider, [divider](bool given) { divider->setVisible(!given); });
            divider->setVisible(!result->hasGivenWay());
            layout->addWidget(result);
        }
        layout->addStretch(1);
        if (spec.options) {
            auto *options = new OptionsButton(*spec.options, row);
            options->setObjectName(QStringLiteral("controlStrip.options"));
            layout->addWidget(options);
        }
        auto *main = new MainButton(spec.main, row);
        main->setObjectName(QStringLiteral("controlStrip.main"));
        layout->addWidget(main);
        return row;
    };
}

} // namespace

ControlStrip::ControlStrip(Spec spec, QWidget *parent) : StripFrame(controlRow(spec), parent)
{
    setObjectName(QStringLiteral("controlStrip"));
}
