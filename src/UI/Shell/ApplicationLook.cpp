/*
 * Applies the font, the style and the scroll area accessibility to the whole application rather
 * than to single widgets.
 */
#include "UI/Shell/ApplicationLook.h"

#include "DesignSystem/Style.h"
#include "DesignSystem/Typography.h"
#include "UI/Components/ScrollAreaAccessible.h"

#include <QApplication>

namespace ApplicationLook {

void install()
{
    QApplication::setFont(pv::font(pv::TypeToken::body));
    // QApplication takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new pv::Style);
    ScrollAreaAccessible::install();
}

} // namespace ApplicationLook
