/*
 * Resolves what a conversion really does where the chosen codec overrides the container or HDR
 * setting.
 */
#include "Tools/Video/Convert/ConvertVideoOptions.h"

ConvertContainer ConvertVideoOptions::effectiveContainer() const
{
    return ConvertCodecs::requiresMOV(codec) ? ConvertContainer::mov : container;
}

bool ConvertVideoOptions::preservesHDR() const
{
    return ConvertCodecs::isPassthrough(codec) || (keepHDR && ConvertCodecs::carriesHDR(codec));
}
