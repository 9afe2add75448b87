#pragma once

#include <QMetaType>

/// A layer of a watermark, as the editors select it: the logo or the text. Editor state only; no job reads it.
enum class WatermarkTarget { logo, text };

Q_DECLARE_METATYPE(WatermarkTarget)
