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
        // When even the compact row is too wide, the result gives way first, with its divider: the choices
        // before it and the buttons after it are what a person must read whole.
        if (spec.result) {
            layout->addWidget(new YieldingSlot([result = spec.result](QWidget *parent) {
                auto *part = new QWidget(parent);
                part->setObjectName(QStringLiteral("controlStrip.result"));
                part->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
                QHBoxLayout *pair = makeStripRow(part);
                pair->addWidget(new StripDivider(part));
                pair->addWidget(result(part));
                return part;
            }, row));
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
