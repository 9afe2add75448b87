#pragma once

#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Video/ToolJobStrip.h"

#include <QList>

#include <optional>

class CompressModel;

/// The compress tool's strip for one video: "Send to" tiles (WhatsApp, Discord, Email, Custom), the predicted
/// size against the destination's limit (with a hint where it is over), the options panel and "Compress"
/// ("Compress anyway" when the prediction shows no worthwhile gain), enabled once the video's length is
/// known; while it works, the percentage and "Heading for ~<size> of <limit>". GUI thread.
class CompressStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    CompressStrip(StripContext &context, AppModel &app, CompressModel &compress, QWidget *parent = nullptr);

    /// The four destination tiles, in order.
    static QList<PresetTile> tiles();
    /// The suggestion after "Over by …" for a predicted size: "try " and the smallest destination whose limit
    /// fits it, else "trim it first".
    static std::optional<QString> overHint(qint64 predicted);
    /// "Heading for ~<predicted>" and, with a limit, " of <limit>".
    static QString heading(qint64 predicted, std::optional<qint64> limit);

    /// The "Send to" group over `tiles`, bound to the destination; it takes clicks while `enabled()` (absent:
    /// always). Shared by the one-video and the batch strip.
    static pv::Factory destinations(AppModel &app, CompressModel &compress, QList<PresetTile> tiles,
                                    std::function<bool()> enabled = {});
    /// The "Result" group over a 170-px size gauge showing `values()`. Shared by both strips.
    static pv::Factory result(AppModel &app, CompressModel &compress, std::function<SizeGauge::Values()> values);
};
