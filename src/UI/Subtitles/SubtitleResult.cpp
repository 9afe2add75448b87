/*
 * Builds the card shown after an export and passes its buttons' work to the desktop or the owner.
 * The constructor reads the stored spec once to choose the titles and which actions exist, and
 * nothing is rebuilt later. "Open" and the drag chip act on the first output, while "Show in
 * Files" reveals all of them.
 */
#include "UI/Subtitles/SubtitleResult.h"

#include "UI/Stage/ResultActions.h"
#include "UI/Subtitles/SubtitlesTexts.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Desktop/Desktop.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

/// "Drag out": dragging it hands the output file to the desktop's drag.
class DragChip final : public QWidget, public pv::PaintedText {
public:
    // The desktop is held by reference and must outlive the chip; the file's address is kept as
    // the chip's own copy.
    DragChip(pv::Desktop &desktop, QUrl file, const QString &help, QWidget *parent)
        : QWidget(parent), m_desktop(desktop), m_file(std::move(file))
    {
        setObjectName(QStringLiteral("subtitleResult.drag"));
        pv::setPlainToolTip(this, help);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(6);
        // Tinted for the scheme, as the chip's text is.
        row->addWidget(new pv::SymbolView(QStringLiteral("square.and.arrow.up"), 14, Palette::secondaryLabel, this));
        row->addWidget(new pv::Label(paintedText(), pv::TypeToken::secondary, this));
        setCursor(Qt::OpenHandCursor);
    }
    // The same string feeds the label made in the constructor, so the two cannot differ.
    QString paintedText() const override { return QStringLiteral("Drag out"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        pv::surface::fill(painter, this, path, pv::color(this, Palette::accentSubtle));
    }
    // The start point for the distance test in `mouseMoveEvent`; a press alone starts nothing.
    void mousePressEvent(QMouseEvent *event) override { m_pressAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // `buttons()` gives the buttons held during the move. The drag waits for the desktop's
        // start distance, so a shaky click does not begin one: at a distance of 10, a move of (6,
        // 3) sums to 9 and is ignored, while (6, 4) starts it.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // One file goes out, with a picture of the chip itself from `grab()` to show during the
        // drag.
        m_desktop.dragFiles(this, {m_file}, grab());
    }

private:
    pv::Desktop &m_desktop;
    QUrl m_file;
    QPoint m_pressAt;
};

} // namespace

// `spec` has been moved into `m_spec`, so the body reads only the member.
SubtitleResult::SubtitleResult(pv::Desktop &desktop, Spec spec, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("subtitleResult"));
    // Vertically the card never grows past its size hint, so spare height stays outside it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *title = new pv::Label(SubtitlesTexts::captionCountTitle(m_spec.captionCount), pv::TypeToken::display, this);
    title->setObjectName(QStringLiteral("subtitleResult.title"));
    title->setMonoDigits(true);
    column->addWidget(title);
    auto *subtitle = new pv::Label(SubtitlesTexts::resultSubtitle(m_spec.output, m_spec.languageLabel),
                                   pv::TypeToken::bodyEmphasis, this);
    subtitle->setObjectName(QStringLiteral("subtitleResult.subtitle"));
    // The accent as a text: its lighter dark variant reads over the dark appearance's surfaces.
    subtitle->setColor(Palette::ember);
    column->addWidget(subtitle);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto *reveal = new ResultAction(QStringLiteral("Show in Files"), QStringLiteral("folder"), true, [this] {
        // The list is gathered at the click. This button exists even without results, and then the
        // click does nothing.
        QList<QUrl> files;
        for (const FileResult &result : m_spec.results)
            files << result.outputURL;
        if (!files.isEmpty())
            m_desktop.reveal(files);
    }, this);
    reveal->setObjectName(QStringLiteral("subtitleResult.reveal"));
    actions->addWidget(reveal);
    // `first()` needs a non-empty list, so without results neither "Open" nor the drag chip is
    // made.
    if (!m_spec.results.isEmpty()) {
        const QUrl first = m_spec.results.first().outputURL;
        // Burned-in captions produce a video; the other outputs are described as a subtitle file.
        // This picks the icon and the chip's tooltip.
        const bool video = m_spec.output == SubtitleOutput::burnIn;
        auto *open = new ResultAction(QStringLiteral("Open"), video ? QStringLiteral("play.circle") : QStringLiteral("doc.text"),
                                      false, [this, first] { m_desktop.open(first); }, this);
        open->setObjectName(QStringLiteral("subtitleResult.open"));
        actions->addWidget(open);
        actions->addWidget(new DragChip(desktop, first,
                                        video ? QStringLiteral("Drag the video into another app")
                                              : QStringLiteral("Drag the subtitle file into another app"),
                                        this));
    }
    actions->addStretch(1);
    if (m_spec.onStartOver) {
        auto *again = new ResultAction(QStringLiteral("Subtitle another"), QStringLiteral("arrow.uturn.left"), false,
                                       m_spec.onStartOver, this);
        again->setObjectName(QStringLiteral("subtitleResult.startOver"));
        actions->addWidget(again);
    }
    column->addLayout(actions);
}

void SubtitleResult::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1-pixel outline inside the widget. At a width of 300 the
    // path runs from 0.5 to 299.5, so the stroke covers 0 to 1 and 299 to 300; on the bare edge
    // its outer half would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // Filled first, so the fill does not cover the inner half of the outline.
    pv::surface::fill(painter, this, path, pv::color(this, Palette::groupedSurface));
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    painter.drawPath(path);
}
