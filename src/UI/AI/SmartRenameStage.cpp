/*
 * Describes the smart-rename job to the job stage and lays out what is shown for a renamed file.
 * `spec` supplies the texts, the size estimate and a result factory; that factory receives the
 * output and its source and builds a RenameResult with the badge, both names, the drag-out tile
 * and the buttons. RenameResult takes what it shows from these two in its constructor and doesn't
 * follow later changes.
 */
#include "UI/AI/SmartRenameStage.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/ResultActions.h"

#include "App/AI/SmartRenameModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The round check badge: decoration, read by nothing (the new name says what happened).
class RenameBadge final : public QWidget {
public:
    explicit RenameBadge(QWidget *parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(pv::color(this, Palette::emberSoft));
        QColor edge = pv::color(this, Palette::ember);
        edge.setAlphaF(0.6f);
        painter.setPen(QPen(edge, 1.5));
        // The pen is centred on the outline, so the ellipse is inset by half of its 1.5 width. In
        // the 64-wide widget it runs from 0.75 to 63.25 and the stroke reaches from 0 to 64;
        // without the inset the edge would be cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        const QPixmap check = pv::symbolPixmap(QStringLiteral("checkmark"), 26, pv::color(this, Palette::ember),
                                               devicePixelRatioF());
        // Centres by the logical size 26, giving an offset of (64 - 26) / 2 = 19. The pixmap's own
        // width() counts device pixels and could be larger on a high-density screen.
        painter.drawPixmap(QPointF((width() - 26) / 2.0, (height() - 26) / 2.0), check);
    }
};

JobStage::Spec spec(const ToolStageInputs &inputs)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop photos or PDFs to rename");
    spec.formats = QStringLiteral("JPEG · PNG · HEIC · PDF");
    spec.workingTitle = QStringLiteral("Reading what's inside");
    spec.batches = true;
    // The output is a renamed copy, so the source's size stands as the estimate: a file of
    // 2,000,000 bytes is estimated at 2,000,000.
    spec.estimate = [](const FileItem &file) -> std::optional<qint64> { return file.byteSize; };
    const StageServices services = inputs.services;
    spec.result = [services](const FileResult &result, const FileItem &source, const QList<Tool> &,
                             QWidget *parent) -> QWidget * { return new RenameResult(services, result, source, parent); };
    return spec;
}

} // namespace

RenameResult::RenameResult(StageServices services, FileResult output, FileItem source, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("renameResult"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(18);
    // This stretch and its twin at the end share the spare height, which keeps the content
    // vertically centred.
    column->addStretch(1);
    column->addWidget(new RenameBadge(this), 0, Qt::AlignHCenter);
    auto *name = new pv::Label(QFileInfo(output.outputURL.toLocalFile()).fileName(), pv::TypeToken::displayM, this);
    name->setObjectName(QStringLiteral("renameResult.name"));
    name->setMaxLines(2);
    name->setElide(Qt::ElideMiddle);
    // Centres the lines within the label, which matters once a long name wraps to two; the
    // layout's AlignHCenter below only places the label as a whole.
    name->setAlignment(Qt::AlignHCenter);
    name->setMaximumWidth(640);
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto *was = new pv::Label(QStringLiteral("was ") + QFileInfo(source.url.toLocalFile()).fileName(),
                              pv::TypeToken::body, this);
    was->setObjectName(QStringLiteral("renameResult.was"));
    was->setFontOverride(16, QFont::Normal);
    was->setColor(Palette::fg2);
    column->addWidget(was, 0, Qt::AlignHCenter);
    column->addWidget(new DragOutFile(services, output, source, this), 0, Qt::AlignHCenter);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    // The action keeps its own copy of the URL, because `output` is a parameter and is gone by the
    // time of a click.
    auto *show = new ResultAction(QStringLiteral("Show in Files"), QStringLiteral("folder"), true,
                                  [&desktop = services.desktop, url = output.outputURL] { desktop.reveal({url}); }, this);
    show->setObjectName(QStringLiteral("renameResult.show"));
    actions->addWidget(show);
    actions->addWidget(new ShareResultButton(services.desktop, output.outputURL, this));
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);
}

SmartRenameStage::SmartRenameStage(const ToolStageInputs &inputs, SmartRenameModel &smartRename, QWidget *parent)
    : JobToolStage(inputs, smartRename, spec(inputs), parent)
{
    setObjectName(QStringLiteral("smartRenameStage"));
}
