/*
 * Derives a caption's separate lines and its one-line form from the stored text, so "a\nb"
 * flattens to "a b".
 */
#include "Tools/Speech/Caption.h"

QStringList Caption::lines() const
{
    return text.split(QLatin1Char('\n'));
}

QString Caption::flattened() const
{
    return lines().join(QLatin1Char(' '));
}
