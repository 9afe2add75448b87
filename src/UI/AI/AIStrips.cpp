/*
 * Builds the control strips for six AI tools: what the start button does, the controls beside it,
 * the result figure and, for two of them, an options inspector. Each tool has a function that
 * fills a `JobStrip::Spec` and a strip class that passes this spec to `ToolJobStrip` along with a
 * lambda giving the main button's title, enabled state and caption. The controls keep no settings
 * of their own: a click copies the model's options, changes one field and sets them back, and the
 * follow callbacks then redraw the control from the model. The closures hold the app and the model
 * by reference, so both must outlive the strips.
 */
#include "UI/AI/AIStrips.h"

#include "UI/AI/AITexts.h"
#include "UI/AI/SmartRenamePanel.h"
#include "UI/AI/TranscribePanel.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Video/VideoParts.h"

#include "App/AI/BlurFacesModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AI/ScanToPdfModel.h"
#include "App/AI/SmartRenameModel.h"
#include "App/AI/TranscribeModel.h"
#include "App/AI/UpscaleModel.h"
#include "App/AppModel.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>

namespace {

/// A strip group labelled `label` over a glass segmented control of `choices`: the segment `selection()`
/// names is drawn selected and follows the model; a click calls `choose(id)`.
pv::Factory segmented(AppModel &app, BatchToolModel &model, const QString &label, const QString &name,
                      QList<pv::Choice> choices, std::function<QString()> selection,
                      std::function<void(const QString &)> choose)
{
    // The label, the choices and the callbacks are captured by value, because the factory can run
    // after this function has returned. The app and the model are held by reference.
    return [&app, &model, label, name, choices, selection, choose](QWidget *parent) -> QWidget * {
        // This inner builder borrows the outer closure's captures by reference, so it must be run
        // while that closure is alive. Whatever outlasts the build, such as the two callbacks
        // below, captures by value.
        return new StripGroup(label, [&](QWidget *groupParent) -> QWidget * {
            auto *control = new GlassSegmented(choices, selection(), groupParent);
            control->setObjectName(name);
            // With the control as context object, Qt drops the connection when the control is
            // destroyed.
            QObject::connect(control, &pv::Segmented::selected, control, [choose](const QString &id) { choose(id); });
            // The selection is read from the model again instead of being taken from the click, so
            // a change made elsewhere, or a choice the model turns down, also shows correctly.
            VideoParts::follow(control, app, model, [control, selection] { control->setSelection(selection()); });
            return control;
        }, parent);
    };
}

/// Places several factories side by side, 18 px apart.
pv::Factory row(QList<pv::Factory> parts)
{
    // The factories are copied into the closure. Each part is built with `box` as its parent, so
    // deleting the box deletes the parts, and they appear from left to right in list order.
    return [parts](QWidget *parent) -> QWidget * {
        auto *box = new QWidget(parent);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(18);
        for (const pv::Factory &part : parts)
            layout->addWidget(part(box));
        return box;
    };
}

// The first string of a pair is the id that the selection is compared with and that a click hands
// back; the second is the title shown. The third field of the choice stays empty, and the order of
// the pairs is the order of the segments.
QList<pv::Choice> plainChoices(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QList<pv::Choice> out;
    for (const auto &[id, title] : pairs)
        out.append({id, title, {}});
    return out;
}

// Transcribe

JobStrip::Spec transcribeSpec(AppModel &app, TranscribeModel &transcribe)
{
    JobStrip::Spec spec;
    // The file list is read when the button is pressed, not when the spec is made, so files added
    // or removed in between are respected.
    spec.start = [&app, &transcribe] { transcribe.start(app.files()); };
    const pv::Factory language = [&app, &transcribe](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Language"), [&](QWidget *p) -> QWidget * {
            // The menu starts with an empty title; the follow callback below sets it to the label
            // of the language currently chosen in the model.
            auto *menu = new StripMenu(QString(), [&transcribe](QMenu &m) {
                m.addSection(QStringLiteral("Spoken language"));
                // A QActionGroup is exclusive by default, so at most one language is checked. The
                // menu owns the group and deletes it with itself.
                auto *group = new QActionGroup(&m);
                for (const TranscriptionLanguage &language : TranscriptionLanguage::common()) {
                    // `language` is captured by value, so the action does not depend on the loop's
                    // reference once the loop has ended.
                    QAction *action = m.addAction(language.label, [&transcribe, language] {
                        // The options are copied, one field is replaced and the whole set goes
                        // back through the setter. The other options, such as the format, keep
                        // their values, and the model learns of the change.
                        TranscribeOptions options = transcribe.options();
                        options.language = language;
                        transcribe.setOptions(options);
                    });
                    action->setCheckable(true);
                    action->setChecked(transcribe.options().language == language);
                    group->addAction(action);
                }
            }, p);
            menu->setObjectName(QStringLiteral("transcribeStrip.language"));
            VideoParts::follow(menu, app, transcribe,
                               [menu, &transcribe] { menu->setTitle(transcribe.options().language.label); });
            return menu;
        }, parent);
    };
    // The ids have to equal what `TranscribeFormats::toString` returns and `fromString` accepts.
    // An id that differs from the first would leave its segment unselected, and one unknown to the
    // second would be stored as plain text through the fallback.
    const pv::Factory format = segmented(
        app, transcribe, QStringLiteral("Save as"), QStringLiteral("transcribeStrip.format"),
        plainChoices({{QStringLiteral("text"), QStringLiteral("Text")},
                      {QStringLiteral("srt"), QStringLiteral("SRT")},
                      {QStringLiteral("vtt"), QStringLiteral("VTT")}}),
        [&transcribe] { return TranscribeFormats::toString(transcribe.options().format); },
        [&transcribe](const QString &id) {
            TranscribeOptions options = transcribe.options();
            options.format = TranscribeFormats::fromString(id).value_or(TranscribeFormat::text);
            transcribe.setOptions(options);
        });
    spec.leading = row({language, format});
    spec.result = VideoParts::figure(app, transcribe, [&app] { return AITexts::transcribeFigure(app.files()); });
    // The inspector is a separate panel on the same model, so it and the strip's controls edit the
    // same options.
    spec.options = [&app, &transcribe](QWidget *parent) -> QWidget * {
        return new TranscribeInspector(app, transcribe, parent);
    };
    return spec;
}

// Remove background

JobStrip::Spec removeBgSpec(AppModel &app, RemoveBgModel &removeBg)
{
    JobStrip::Spec spec;
    spec.start = [&app, &removeBg] { removeBg.start(app.files()); };
    // Only the first string of a tile takes part in the logic: it must match
    // `RemoveBgBackgrounds`' spelling in both directions. The rest is what the user sees, which is
    // why the id "transparent" can be titled "Clear".
    const QList<PresetTile> tiles{
        {QStringLiteral("transparent"), QStringLiteral("checkerboard.rectangle"), QStringLiteral("Clear"),
         QStringLiteral("PNG")},
        {QStringLiteral("white"), QStringLiteral("square"), QStringLiteral("White"), QStringLiteral("Product shot")},
        {QStringLiteral("black"), QStringLiteral("square.fill"), QStringLiteral("Black"), QStringLiteral("Dramatic")},
    };
    spec.leading = VideoParts::tiles(
        app, removeBg, QStringLiteral("Background"), tiles,
        [&removeBg] { return RemoveBgBackgrounds::toString(removeBg.options().background); },
        [&removeBg](const QString &id) {
            // An id that cannot be parsed selects the transparent background instead of leaving
            // the old one in place.
            RemoveBgOptions options = removeBg.options();
            options.background = RemoveBgBackgrounds::fromString(id).value_or(RemoveBgBackground::transparent);
            removeBg.setOptions(options);
        });
    spec.result = [&app, &removeBg](QWidget *parent) -> QWidget * {
        // One closure computes the figure for the first display and for the later refreshes, so
        // the two cannot drift apart. It reads the file count, phase, subject count and selected
        // count afresh at each call.
        const auto text = [&app, &removeBg] {
            return AITexts::removeBgFigure(int(app.files().size()), removeBg.phase().kind(), removeBg.subjectCount(),
                                           removeBg.selectedCount());
        };
        // The factory is called at once, instead of being stored in the spec as for the other
        // tools, because the finished widget is needed for the extra connections below.
        QWidget *figure = VideoParts::figure(app, removeBg, text)(parent);
        // The detection and the selection move the figure too.
        const auto refresh = [figure, text] {
            const FigureText now = text();
            // The cast relies on `VideoParts::figure` building a StripFigure. If it came to return
            // another widget type, this would still compile, so change the two together.
            static_cast<StripFigure *>(figure)->setValue(now.value, now.caption);
        };
        // The figure is the context object of the three connections, so they end with it and
        // `refresh` is not called on a deleted widget.
        QObject::connect(&removeBg, &RemoveBgModel::phaseChanged, figure, refresh);
        QObject::connect(&removeBg, &RemoveBgModel::subjectsChanged, figure, refresh);
        QObject::connect(&removeBg, &RemoveBgModel::selectedChanged, figure, refresh);
        return figure;
    };
    return spec;
}

// No files gives false. Exactly one file defers to the model, since its detected subjects and
// their selection count. Two or more give true without asking, so with three photos the state of a
// single-photo selection does not hold the button back.
bool removeBgEnabled(const AppModel &app, const RemoveBgModel &removeBg)
{
    const qsizetype files = app.files().size();
    return files == 1 ? removeBg.canRunSingle() : files > 0;
}

// Smart rename

JobStrip::Spec smartRenameSpec(AppModel &app, SmartRenameModel &smartRename)
{
    JobStrip::Spec spec;
    spec.start = [&app, &smartRename] { smartRename.start(app.files()); };
    // The ids "titleCase" and "kebab" must match `SmartNameStyles` both ways; an unknown id falls
    // back to title case.
    spec.leading = segmented(
        app, smartRename, QStringLiteral("Name style"), QStringLiteral("smartRenameStrip.style"),
        plainChoices({{QStringLiteral("titleCase"), QStringLiteral("Title Case")},
                      {QStringLiteral("kebab"), QStringLiteral("with-dashes")}}),
        [&smartRename] { return SmartNameStyles::toString(smartRename.options().style); },
        [&smartRename](const QString &id) {
            SmartRenameOptions options = smartRename.options();
            options.style = SmartNameStyles::fromString(id).value_or(SmartNameStyle::titleCase);
            smartRename.setOptions(options);
        });
    spec.result = VideoParts::figure(app, smartRename,
                                     [&smartRename] { return AITexts::smartRenameFigure(smartRename.options()); });
    spec.options = [&app, &smartRename](QWidget *parent) -> QWidget * {
        return new SmartRenameInspector(app, smartRename, parent);
    };
    return spec;
}

// Blur faces

JobStrip::Spec blurFacesSpec(AppModel &app, BlurFacesModel &blurFaces)
{
    JobStrip::Spec spec;
    spec.start = [&app, &blurFaces] { blurFaces.start(app.files()); };
    const pv::Factory hide = [&app, &blurFaces](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Hide"), [&](QWidget *p) -> QWidget * {
            auto *box = new QWidget(p);
            auto *layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            // The starting state is passed in here, and later changes arrive through `setOn` in
            // the follow callback. A click flips the value stored in the model, not the chip's own
            // state: with `blurFaces` true, it stores false and the chip is then switched off from
            // the model.
            auto *faces = new StripChip(QStringLiteral("Faces"), QStringLiteral("face.dashed"),
                                        blurFaces.options().blurFaces, [&blurFaces] {
                                            BlurFacesOptions options = blurFaces.options();
                                            options.blurFaces = !options.blurFaces;
                                            blurFaces.setOptions(options);
                                        }, box);
            faces->setObjectName(QStringLiteral("blurFacesStrip.faces"));
            // Plates are toggled independently of faces, so both can be on, or both off. In the
            // latter case the strip relies on `detectsAnything` to decide whether the button can
            // be used.
            auto *plates = new StripChip(QStringLiteral("Plates"), QStringLiteral("car"),
                                         blurFaces.options().blurPlates, [&blurFaces] {
                                             BlurFacesOptions options = blurFaces.options();
                                             options.blurPlates = !options.blurPlates;
                                             blurFaces.setOptions(options);
                                         }, box);
            plates->setObjectName(QStringLiteral("blurFacesStrip.plates"));
            layout->addWidget(faces);
            layout->addWidget(plates);
            // One callback on the box refreshes both chips. They are children of the box, so the
            // captured pointers stay valid as long as the box does.
            VideoParts::follow(box, app, blurFaces, [faces, plates, &blurFaces] {
                faces->setOn(blurFaces.options().blurFaces);
                plates->setOn(blurFaces.options().blurPlates);
            });
            return box;
        }, parent);
    };
    // The style applies to faces and plates alike, as the options hold a single `style` field; an
    // unknown id falls back to blur.
    const pv::Factory style = segmented(
        app, blurFaces, QStringLiteral("Style"), QStringLiteral("blurFacesStrip.style"),
        plainChoices({{QStringLiteral("blur"), QStringLiteral("Blur")},
                      {QStringLiteral("pixelate"), QStringLiteral("Pixelate")}}),
        [&blurFaces] { return BlurStyles::toString(blurFaces.options().style); },
        [&blurFaces](const QString &id) {
            BlurFacesOptions options = blurFaces.options();
            options.style = BlurStyles::fromString(id).value_or(BlurStyle::blur);
            blurFaces.setOptions(options);
        });
    spec.leading = row({hide, style});
    // The figure depends on the options alone, not on the file list: it changes when
    // `detectsAnything` changes.
    spec.result = VideoParts::figure(app, blurFaces, [&blurFaces] {
        return AITexts::blurFacesFigure(blurFaces.options().detectsAnything());
    });
    return spec;
}

// Scan to PDF

JobStrip::Spec scanSpec(AppModel &app, ScanToPdfModel &scan)
{
    JobStrip::Spec spec;
    spec.start = [&app, &scan] { scan.start(app.files()); };
    const QList<PresetTile> tiles{
        {QStringLiteral("color"), QStringLiteral("paintpalette"), QStringLiteral("Color"), QStringLiteral("As shot")},
        {QStringLiteral("grayscale"), QStringLiteral("circle.lefthalf.filled"), QStringLiteral("Gray"),
         QStringLiteral("Smaller")},
        {QStringLiteral("blackAndWhite"), QStringLiteral("doc.plaintext"), QStringLiteral("B&W"),
         QStringLiteral("Like a copier")},
    };
    // The selected tile is found by comparing ids with `ScanColorModes::toString`, so the ids
    // above must keep that spelling. An unknown id falls back to colour.
    spec.leading = VideoParts::tiles(
        app, scan, QStringLiteral("Color"), tiles, [&scan] { return ScanColorModes::toString(scan.options().colorMode); },
        [&scan](const QString &id) {
            ScanToPdfOptions options = scan.options();
            options.colorMode = ScanColorModes::fromString(id).value_or(ScanColorMode::color);
            scan.setOptions(options);
        });
    spec.result = VideoParts::figure(app, scan, [&app] { return AITexts::scanFigure(app.files()); });
    return spec;
}

// Upscale

JobStrip::Spec upscaleSpec(AppModel &app, UpscaleModel &upscale)
{
    JobStrip::Spec spec;
    spec.start = [&app, &upscale] { upscale.start(app.files()); };
    // The ids are the factors' raw values written as decimal digits, because the selection below
    // is made with `QString::number`. A further factor needs a tile whose id is its number and a
    // raw value that `UpscaleFactors` knows.
    const QList<PresetTile> tiles{
        {QStringLiteral("2"), QStringLiteral("plus.magnifyingglass"), QStringLiteral("2×"), QStringLiteral("Sharper")},
        {QStringLiteral("4"), QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("4×"),
         QStringLiteral("Most detail")},
    };
    spec.leading = VideoParts::tiles(
        app, upscale, QStringLiteral("Enlarge"), tiles,
        [&upscale] { return QString::number(UpscaleFactors::rawValue(upscale.options().factor)); },
        [&upscale](const QString &id) {
            UpscaleOptions options = upscale.options();
            bool ok = false;
            const int raw = id.toInt(&ok);
            // Two failures end in the same fallback: text that is no number, and a number that is
            // no known factor. "4" parses to 4 and is looked up as a raw value; "abc" leaves `ok`
            // false, so the lookup is skipped and the result is x2. Without the `ok` test, the 0
            // that `toInt` returns on failure would be looked up as if it had been chosen.
            options.factor = (ok ? UpscaleFactors::fromRawValue(raw) : std::nullopt).value_or(UpscaleFactor::x2);
            upscale.setOptions(options);
        });
    spec.result = VideoParts::figure(app, upscale,
                                     [&app, &upscale] { return AITexts::upscaleFigure(app.files(), upscale.options().factor); });
    return spec;
}

} // namespace

// The spec is built while the base class's arguments are evaluated, before this object's base
// exists, so `transcribeSpec` works only from the app and the model and must not need the strip
// itself.
TranscribeStrip::TranscribeStrip(StripContext &context, AppModel &app, TranscribeModel &transcribe, QWidget *parent)
    : ToolJobStrip(context, app, transcribe, transcribeSpec(app, transcribe),
                   [&app, &transcribe] {
                       // The caption follows the chosen format, so it has to be computed from the
                       // model at each call and not stored once. The enabled flag is constantly
                       // true here; the file count affects only the title.
                       return Main{AITexts::countTitle(app.files(), QStringLiteral("Transcribe"), QStringLiteral("files")),
                                   true, QStringLiteral("to ") + TranscribeFormats::title(transcribe.options().format)};
                   },
                   parent)
{
    setObjectName(QStringLiteral("transcribeStrip"));
}

RemoveBgStrip::RemoveBgStrip(StripContext &context, AppModel &app, RemoveBgModel &removeBg, QWidget *parent)
    : ToolJobStrip(context, app, removeBg, removeBgSpec(app, removeBg),
                   [&app, &removeBg] {
                       // The enabled state comes from the same helper that the signal handler
                       // below uses, so both routes give the same answer for the same files and
                       // selection.
                       return Main{AITexts::countTitle(app.files(), QStringLiteral("Remove background"),
                                                       QStringLiteral("photos")),
                                   removeBgEnabled(app, removeBg), QStringLiteral("Saving as PNG")};
                   },
                   parent)
{
    setObjectName(QStringLiteral("removeBgStrip"));
    // The one photo's detection and selection decide whether the button takes clicks.
    const auto follow = [this, &app, &removeBg] {
        jobStrip()->setMain(
            AITexts::countTitle(app.files(), QStringLiteral("Remove background"), QStringLiteral("photos")),
            removeBgEnabled(app, removeBg));
    };
    // These signals come from the model's detection and selection rather than from its options.
    // The handler recomputes the title and the state from scratch, so the order in which the
    // signals arrive does not matter, and the connections end with the strip.
    connect(&removeBg, &RemoveBgModel::phaseChanged, this, follow);
    connect(&removeBg, &RemoveBgModel::selectedChanged, this, follow);
}

SmartRenameStrip::SmartRenameStrip(StripContext &context, AppModel &app, SmartRenameModel &smartRename,
                                   QWidget *parent)
    : ToolJobStrip(context, app, smartRename, smartRenameSpec(app, smartRename),
                   [&app] {
                       // The title depends on the files alone, so the model is not captured; the
                       // name style shows in the strip's segments and the result figure instead.
                       return Main{AITexts::countTitle(app.files(), QStringLiteral("Rename"), QStringLiteral("files")),
                                   true, QStringLiteral("Reading what's inside")};
                   },
                   parent)
{
    setObjectName(QStringLiteral("smartRenameStrip"));
}

BlurFacesStrip::BlurFacesStrip(StripContext &context, AppModel &app, BlurFacesModel &blurFaces, QWidget *parent)
    : ToolJobStrip(context, app, blurFaces, blurFacesSpec(app, blurFaces),
                   [&app, &blurFaces] {
                       // The button needs both a file and something to look for. Two files with
                       // `detectsAnything` false leave it disabled, as does an empty list with
                       // both chips on.
                       return Main{AITexts::countTitle(app.files(), QStringLiteral("Blur"), QStringLiteral("files")),
                                   !app.files().isEmpty() && blurFaces.options().detectsAnything(),
                                   QStringLiteral("Finding faces and plates")};
                   },
                   parent)
{
    setObjectName(QStringLiteral("blurFacesStrip"));
}

ScanToPdfStrip::ScanToPdfStrip(StripContext &context, AppModel &app, ScanToPdfModel &scanToPdf, QWidget *parent)
    : ToolJobStrip(context, app, scanToPdf, scanSpec(app, scanToPdf),
                   [&app] {
                       // Images are counted here, not files: a list that holds files but no image
                       // gives 0 and keeps the button disabled.
                       return Main{AITexts::scanTitle(app.files()), AITexts::imageCount(app.files()) > 0,
                                   QStringLiteral("Straightening the pages")};
                   },
                   parent)
{
    setObjectName(QStringLiteral("scanToPdfStrip"));
}

UpscaleStrip::UpscaleStrip(StripContext &context, AppModel &app, UpscaleModel &upscale, QWidget *parent)
    : ToolJobStrip(context, app, upscale, upscaleSpec(app, upscale),
                   [&app, &upscale] {
                       // The factor is read from the model at each call, so choosing the "4×" tile
                       // turns the caption into "Enlarging 4×".
                       return Main{AITexts::countTitle(app.files(), QStringLiteral("Upscale"), QStringLiteral("photos")),
                                   true,
                                   QStringLiteral("Enlarging %1×").arg(UpscaleFactors::rawValue(upscale.options().factor))};
                   },
                   parent)
{
    setObjectName(QStringLiteral("upscaleStrip"));
}
