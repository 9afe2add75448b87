/*
 * Runs the background removal stage: it starts the detection when the photo changes, shows the
 * photo or a before-and-after slider, and lets the user pick which subjects stay. The stage only
 * tells RemoveBgModel what to do; the editor, the cut-out view and the picker each listen to the
 * model's signals and read the new state back from it. A structural change (file, phase, number of
 * subjects) goes through the editor's refresh(), while a new preview or background only updates
 * the existing CutoutView.
 */
#include "UI/AI/RemoveBgStage.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/CompareSlider.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/StageEditor.h"

#include "App/AI/RemoveBgModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Model/ToolIds.h"

#include <QAbstractButton>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// Fills `rect` with the grey 12-px checker pattern behind transparent pictures.
void paintChecker(QPainter &painter, const QRectF &rect)
{
    // Built once, on the first paint, and then shared. Two dark 12-px squares on the diagonal of a
    // 24-px light tile repeat as a checkerboard in both directions.
    static const QPixmap tile = [] {
        QPixmap pixmap(24, 24);
        pixmap.fill(QColor::fromRgbF(0.92f, 0.92f, 0.92f));
        QPainter tilePainter(&pixmap);
        const QColor dark = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
        tilePainter.fillRect(0, 0, 12, 12, dark);
        tilePainter.fillRect(12, 12, 12, 12, dark);
        return pixmap;
    }();
    painter.fillRect(rect, QBrush(tile));
}

// The ids in list order, so adding, removing or reordering files changes the result, while other
// changes to a file do not.
QString signatureOf(const QList<FileItem> &files)
{
    QStringList ids;
    for (const FileItem &file : files)
        ids << file.id.toString(QUuid::WithoutBraces);
    return ids.join(QLatin1Char(','));
}

/// One subject: its cut-out on the checkerboard, 52 × 52, an ember edge when kept and half opacity when not.
class SubjectTile final : public pv::Button {
public:
    SubjectTile(const RemoveBgModel::Subject &subject, QWidget *parent) : pv::Button(parent), m_thumbnail(subject.thumbnail)
    {
        const QString name = QStringLiteral("Subject %1").arg(subject.index + 1);
        setObjectName(QStringLiteral("subjectPicker.subject%1").arg(subject.index + 1));
        setAccessibleName(name);
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(52, 52);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void nextCheckState() override {} // the model decides, through the picker's refresh
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Set before save(), so it outlasts the restore() below and dims the edge and the focus
        // ring of a dropped subject as well.
        painter.setOpacity(isChecked() ? 1.0 : 0.5);
        const QPainterPath shape = pv::shape::rounded(QRectF(rect()), 13);
        painter.save();
        painter.setClipPath(shape);
        paintChecker(painter, rect());
        if (!m_thumbnail.isNull()) {
            const QRectF inner = QRectF(rect()).adjusted(3, 3, -3, -3);
            // Fits the whole thumbnail into the inner 46 × 46 square and centres it: one of 200 ×
            // 100 becomes 46 × 23, with its top left corner at (3, 14.5).
            QSizeF size = QSizeF(m_thumbnail.size()).scaled(inner.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(inner.center() - QPointF(size.width() / 2, size.height() / 2), size), m_thumbnail);
        }
        painter.restore();
        const double edge = isChecked() ? 2.0 : 0.5;
        painter.setPen(QPen(pv::color(this, isChecked() ? Palette::ember : Palette::glassLine), edge));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path moves in by half the pen's width to keep the line
        // inside the widget: a 2-px edge is inset by 1 px.
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), 13));
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawPath(shape);
        }
    }

private:
    QImage m_thumbnail;
};

/// The editor of the one photo, by the model's phase.
class RemoveBgEditor final : public QWidget {
public:
    RemoveBgEditor(StageContext &context, StageServices services, RemoveBgModel &removeBg, QWidget *parent)
        : QWidget(parent), m_context(context), m_services(services), m_removeBg(removeBg), m_host(new pv::SwapHost(this))
    {
        setObjectName(QStringLiteral("removeBgStage.editor"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(32, 6, 32, 6);
        layout->addWidget(m_host);
        // These three signals can change what has to be built, so they run the full refresh; the
        // two after them only touch the picture.
        connect(&removeBg, &RemoveBgModel::phaseChanged, this, &RemoveBgEditor::refresh);
        connect(&removeBg, &RemoveBgModel::subjectsChanged, this, &RemoveBgEditor::refresh);
        connect(&context, &StageContext::filesChanged, this, &RemoveBgEditor::refresh);
        connect(&removeBg, &RemoveBgModel::previewChanged, this, &RemoveBgEditor::showCutout);
        connect(&removeBg, &BatchToolModel::optionsChanged, this, &RemoveBgEditor::showCutout);
        refresh();
    }

private:
    void refresh()
    {
        const QList<FileItem> files = m_context.files();
        if (files.isEmpty()) {
            m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
            return;
        }
        // Only the first file is shown, even when the list holds more.
        const FileItem file = files.first();
        const RemoveBgModel::Phase phase = m_removeBg.phase();
        // Holds what build() branches on, so a change of file, phase, message or subject count
        // gives another key. The background is left out on purpose: showCutout() applies it to the
        // view in place, without a new slider.
        const QString key = QStringLiteral("%1:%2:%3:%4")
                                .arg(file.id.toString())
                                .arg(int(phase.kind()))
                                .arg(phase.message())
                                .arg(m_removeBg.subjectCount());
        m_host->show(key, [this, file, phase](QWidget *parent) { return build(file, phase, parent); });
        // A view made by build() starts without a picture, so it is filled here and does not wait
        // for the next previewChanged.
        showCutout();
    }

    // Lays out one phase: the compare slider when ready, with the picker below it if there is a
    // choice, and otherwise the plain photo, with a chip while detecting or a note when nothing
    // was found or the run failed.
    QWidget *build(const FileItem &file, const RemoveBgModel::Phase &phase, QWidget *parent)
    {
        using Kind = RemoveBgModel::Phase::Kind;
        auto *column = new QWidget(parent);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(14);
        // The id is copied into the action, which can run long after `file`, a reference, has
        // gone.
        const auto remove = [this, id = file.id] { m_context.removeFiles({id}); };
        if (phase.kind() == Kind::ready) {
            const auto before = [this, file](QWidget *p) -> QWidget * {
                return new MediaThumbnail(m_services.thumbnails,
                                          {file.url, FileKind::image, 0, MediaThumbnail::ContentMode::fill,
                                           Qt::AlignCenter, 1200},
                                          p);
            };
            const auto after = [this](QWidget *p) -> QWidget * {
                // Keeps a handle on the view for showCutout(). A later build replaces it, and the
                // QPointer clears itself if the view is deleted first.
                m_cutout = new CutoutView(p);
                return m_cutout;
            };
            auto *slider = new CompareSlider(RemoveBgStage::aspect(file), remove, before, after, column);
            slider->setObjectName(QStringLiteral("removeBgStage.slider"));
            layout->addWidget(slider, 1);
            // With a single subject there is nothing to choose between, so the picker is left out.
            if (m_removeBg.subjectCount() >= 2)
                layout->addWidget(new SubjectPicker(m_removeBg, column), 0, Qt::AlignHCenter);
            return column;
        }
        FilePreview::Spec spec;
        spec.file = file;
        spec.onRemove = remove;
        if (phase.kind() == Kind::detecting)
            spec.overlay = [](QWidget *p) -> QWidget * {
                auto *chip = new PreviewChip(QStringLiteral("Finding the subject…"), p);
                chip->setObjectName(QStringLiteral("removeBgStage.finding"));
                return chip;
            };
        layout->addWidget(new FilePreview(m_services, spec, column), 1);
        if (phase.kind() == Kind::noSubject) {
            auto *note = new StageNote(QStringLiteral("This photo has nothing obvious to cut out. Try another."),
                                       QStringLiteral("info.circle"), column);
            note->setObjectName(QStringLiteral("removeBgStage.note"));
            layout->addWidget(note, 0, Qt::AlignHCenter);
        } else if (phase.kind() == Kind::failed) {
            auto *note = new StageNote(phase.message(), QStringLiteral("exclamationmark.triangle"), column);
            note->setObjectName(QStringLiteral("removeBgStage.note"));
            layout->addWidget(note, 0, Qt::AlignHCenter);
        }
        return column;
    }

    void showCutout()
    {
        // Null until the slider has built its after side, and while no slider exists; the model's
        // signals can arrive at those times too.
        if (m_cutout)
            m_cutout->setCutout(m_removeBg.preview(), m_removeBg.options().background);
    }

    StageContext &m_context;
    StageServices m_services;
    RemoveBgModel &m_removeBg;
    pv::SwapHost *m_host;
    QPointer<CutoutView> m_cutout;
};

// Describes the stage to its base class. The factories below are called later, so they hold the
// services by value but the context and the model by reference: both must outlive the stage.
// `inputs` itself is not captured.
JobStage::Spec spec(const ToolStageInputs &inputs, RemoveBgModel &removeBg)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos to cut out the subject");
    spec.formats = QStringLiteral("HEIC · JPEG · PNG · TIFF");
    spec.workingTitle = QStringLiteral("Cutting out the subject");
    spec.batches = true;
    spec.keepGoing = {ToolIds::imageResize, ToolIds::imageCompress};
    StageContext &context = inputs.context;
    const StageServices services = inputs.services;
    spec.editor = [&context, services, &removeBg](QWidget *parent) -> QWidget * {
        return new RemoveBgEditor(context, services, removeBg, parent);
    };
    spec.result = [services, &context, &removeBg](const FileResult &result, const FileItem &source,
                                                   const QList<Tool> &tools, QWidget *parent) -> QWidget * {
        CompareResult::Spec compare;
        compare.source = source;
        compare.output = result;
        compare.headline = QStringLiteral("Background removed");
        // Read when the result is built, not when the stage is, so it follows the background
        // option as it stands at that moment.
        compare.transparent = removeBg.options().background == RemoveBgBackground::transparent;
        compare.keepGoing = tools;
        // Takes its own copy of the result, since the parameter is gone by the time a tool is
        // clicked.
        compare.onKeepGoing = [&context, result](const Tool &tool) { context.keepGoing(tool, result.outputURL); };
        return new CompareResult(services, compare, parent);
    };
    return spec;
}

} // namespace

CutoutView::CutoutView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("removeBgStage.cutout"));
}

// Drops the scaled copy only when something changed. Copies of a QImage that share their pixels
// have the same cacheKey, so passing the same preview again, as a refresh does, costs no
// rescaling.
void CutoutView::setCutout(const QImage &preview, RemoveBgBackground background)
{
    if (preview.cacheKey() == m_preview.cacheKey() && background == m_background && !m_scaled.isNull())
        return;
    m_preview = preview;
    m_background = background;
    m_scaled = QPixmap();
    update();
}

void CutoutView::resizeEvent(QResizeEvent *)
{
    // The scaled copy fits one size only; the next paint makes a new one.
    m_scaled = QPixmap();
}

void CutoutView::paintEvent(QPaintEvent *)
{
    // Scaled once per size: a drag of the compare divider then only copies the cached pixels.
    if (m_scaled.isNull() && width() > 0 && height() > 0) {
        // The cache has device pixels but is drawn on in logical ones: a 300 × 200 view at ratio 2
        // gets a 600 × 400 pixmap. The ratio must be set before the painter opens, or the drawing
        // would fill only a quarter of it.
        const qreal ratio = devicePixelRatioF();
        m_scaled = QPixmap(size() * ratio);
        m_scaled.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined until it is filled.
        m_scaled.fill(Qt::transparent);
        QPainter cache(&m_scaled);
        cache.setRenderHint(QPainter::SmoothPixmapTransform);
        switch (m_background) {
        case RemoveBgBackground::transparent: paintChecker(cache, rect()); break;
        case RemoveBgBackground::white: cache.fillRect(rect(), Qt::white); break;
        case RemoveBgBackground::black: cache.fillRect(rect(), Qt::black); break;
        }
        if (!m_preview.isNull()) {
            // Fits the picture whole and centres it, with the background showing around it: 1200 ×
            // 600 in a 300 × 200 view becomes 300 × 150, placed 25 px down.
            const QSizeF fitted = QSizeF(m_preview.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            cache.drawImage(target, m_preview);
        }
    }
    // The cache's painter has closed with the block above, so the pixmap is free to be drawn. A
    // view without area has a null pixmap and draws nothing.
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
}

// Makes one tile per subject, in the model's order, and never adds or removes any later. When the
// number of subjects changes, the editor's key changes with it and a new picker is built.
SubjectPicker::SubjectPicker(RemoveBgModel &removeBg, QWidget *parent) : QWidget(parent), m_removeBg(removeBg)
{
    setObjectName(QStringLiteral("subjectPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    auto *keep = new pv::Label(QStringLiteral("Keep"), pv::TypeToken::label, this);
    keep->setObjectName(QStringLiteral("subjectPicker.keep"));
    row->addWidget(keep);
    for (const RemoveBgModel::Subject &subject : removeBg.subjects()) {
        auto *tile = new SubjectTile(subject, this);
        // A click only asks the model to toggle; the tile changes its look when selectedChanged
        // brings refresh() round. The index is copied because `subject` ends with the loop.
        connect(tile, &QAbstractButton::clicked, this, [this, index = subject.index] { m_removeBg.toggle(index); });
        m_tiles << tile;
        row->addWidget(tile);
    }
    m_count = new pv::Label(QString(), pv::TypeToken::caption, this);
    m_count->setObjectName(QStringLiteral("subjectPicker.count"));
    row->addWidget(m_count);
    connect(&removeBg, &RemoveBgModel::selectedChanged, this, &SubjectPicker::refresh);
    refresh();
}

// Copies the model's choice onto the tiles and rewrites the count, such as "2 of 3".
void SubjectPicker::refresh()
{
    const QList<RemoveBgModel::Subject> &subjects = m_removeBg.subjects();
    // Tiles and subjects pair up by position. Both bounds are needed, as the model's list can
    // change length while this picker still stands.
    for (int i = 0; i < m_tiles.size() && i < subjects.size(); ++i)
        m_tiles[i]->setChecked(m_removeBg.isKept(subjects[i].index));
    m_count->setText(QStringLiteral("%1 of %2").arg(m_removeBg.selectedCount()).arg(m_removeBg.subjectCount()));
}

void SubjectPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintGlass(painter, this, QRectF(rect()), pv::GlassSpec{pv::GlassSpec::Shape::capsule, 0, false, false});
}

RemoveBgStage::RemoveBgStage(const ToolStageInputs &inputs, RemoveBgModel &removeBg, QWidget *parent)
    : JobToolStage(inputs, removeBg, spec(inputs, removeBg), parent), m_context(inputs.context), m_removeBg(removeBg)
{
    setObjectName(QStringLiteral("removeBgStage"));
    // The detection follows the list of file ids: a new photo, a second file or the last one left.
    connect(&inputs.context, &StageContext::filesChanged, this, [this] {
        // A filesChanged that leaves the ids and their order alone stops here, so it does not
        // start the detection again.
        const QString signature = signatureOf(m_context.files());
        if (signature == m_signature)
            return;
        m_signature = signature;
        m_removeBg.prepare(m_context.files());
    });
    // The live preview follows the background chosen in the strip.
    connect(&removeBg, &BatchToolModel::optionsChanged, this, [this] { m_removeBg.refreshPreview(); });
}

double RemoveBgStage::aspect(const FileItem &file)
{
    // An unknown size, or one with a side of zero, falls through to 4:3, which also keeps a zero
    // height out of the division.
    if (file.pixelSize && file.pixelSize->width() > 0 && file.pixelSize->height() > 0)
        return file.pixelSize->width() / file.pixelSize->height();
    return 4.0 / 3.0;
}

// Prepares on every show without comparing signatures, which covers files that were in the context
// before the stage began to listen. Storing the signature keeps the handler above from repeating
// the work for the same list.
void RemoveBgStage::showEvent(QShowEvent *event)
{
    JobToolStage::showEvent(event);
    m_signature = signatureOf(m_context.files());
    m_removeBg.prepare(m_context.files());
}
