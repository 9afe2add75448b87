#pragma once

#include "UI/Video/ToolJobStrip.h"

class BlurFacesModel;
class RemoveBgModel;
class ScanToPdfModel;
class SmartRenameModel;
class TranscribeModel;
class UpscaleModel;

/// The control strips of the six AI tools that run as batches: thin settings of the job strip whose quick
/// options write the tool model's options at once and whose figure follows the files and the model. GUI
/// thread; the context and the models outlive each strip.

/// "Language" menu and "Save as" Text/SRT/VTT; the spoken length as its figure; "Transcribe" with the options
/// panel.
class TranscribeStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    TranscribeStrip(StripContext &context, AppModel &app, TranscribeModel &transcribe, QWidget *parent = nullptr);
};

/// "Background" tiles; one photo waits for a detected, selected subject before its button takes clicks.
class RemoveBgStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    RemoveBgStrip(StripContext &context, AppModel &app, RemoveBgModel &removeBg, QWidget *parent = nullptr);
};

/// "Name style" Title Case/with-dashes; a sample name as its figure; the smart-rename options panel.
class SmartRenameStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    SmartRenameStrip(StripContext &context, AppModel &app, SmartRenameModel &smartRename, QWidget *parent = nullptr);
};

/// "Hide" Faces and Plates chips and "Style" Blur/Pixelate; the button waits until something is to be hidden.
class BlurFacesStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    BlurFacesStrip(StripContext &context, AppModel &app, BlurFacesModel &blurFaces, QWidget *parent = nullptr);
};

/// "Color" tiles; the pages are the image files of the list, and the button waits for one.
class ScanToPdfStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ScanToPdfStrip(StripContext &context, AppModel &app, ScanToPdfModel &scanToPdf, QWidget *parent = nullptr);
};

/// "Enlarge" 2×/4× tiles; the new pixel size of one probed photo as its figure.
class UpscaleStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    UpscaleStrip(StripContext &context, AppModel &app, UpscaleModel &upscale, QWidget *parent = nullptr);
};
