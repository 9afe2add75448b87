/*
 * Shows a GIF preview for one file in three states: a button to build it, a progress row, or the
 * playing result with its size. Buttons only call the model; the model's signals then run refresh,
 * which works out the state and picks the matching content for the swap host. The size is filled
 * in after the content, because the model reports it through a signal of its own.
 */
#include "UI/Video/GifPreviewPanel.h"

#include "UI/Components/AnimatedGifView.h"
#include "UI/Video/VideoTexts.h"

#include "App/ToolModels/GifModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The playing preview on the grouped surface, clipped round and outlined.
class PreviewFrame final : public QWidget {
public:
    PreviewFrame(const QUrl &url, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("gifPreview.frame"));
        setFixedHeight(240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *layout = new QVBoxLayout(this);
        // Leaves a one pixel ring around the GIF, so the outline painted by this widget isn't
        // covered by its child.
        layout->setContentsMargins(1, 1, 1, 1);
        auto *view = new AnimatedGifView(url, this);
        view->setObjectName(QStringLiteral("gifPreview.gif"));
        view->setAccessibleName(QStringLiteral("GIF preview"));
        layout->addWidget(view);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(pv::shape::rounded(box, 10), pv::color(this, Palette::groupedSurface));
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        // Moves the outline in by half a pixel so that the one pixel pen falls inside the widget.
        // In a box 100 wide the line runs from 0.5 to 99.5 and covers the pixels from 0 to 1 and
        // 99 to 100. The radius shrinks by the same half, from 10 to 9.5, to keep the curves
        // parallel.
        painter.drawPath(pv::shape::rounded(box.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
    }
};

// The title doubles as the accessible name, while the object name is separate and doesn't depend
// on the visible text.
QPushButton *linkButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setProperty("pvKind", QStringLiteral("link"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(title);
    return button;
}

} // namespace

GifPreviewPanel::GifPreviewPanel(GifModel &gif, const FileItem &file, QWidget *parent)
    : QWidget(parent), m_gif(gif), m_file(file)
{
    setObjectName(QStringLiteral("gifPreview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(pv::formText(QStringLiteral("Preview"), pv::TypeToken::section, QStringLiteral("gifPreview.title"), this));
    header->addStretch(1);
    m_rebuild = linkButton(QStringLiteral("Rebuild"), QStringLiteral("gifPreview.rebuild"), this);
    m_hide = linkButton(QStringLiteral("Hide"), QStringLiteral("gifPreview.hide"), this);
    header->addWidget(m_rebuild);
    header->addWidget(m_hide);
    column->addLayout(header);
    connect(m_rebuild, &QPushButton::clicked, this, [this] { m_gif.buildPreview(m_file); });
    // Hiding drops the preview in the model and doesn't just hide the widget; the panel changes
    // when the model's signals arrive.
    connect(m_hide, &QPushButton::clicked, this, [this] { m_gif.invalidatePreview(); });

    m_body = new pv::SwapHost(this);
    column->addWidget(m_body);

    // Three separate signals lead to the same refresh. Since it reads all values from the model
    // afresh, the order in which they arrive doesn't matter.
    connect(&gif, &GifModel::isBuildingPreviewChanged, this, &GifPreviewPanel::refresh);
    connect(&gif, &GifModel::previewURLChanged, this, &GifPreviewPanel::refresh);
    connect(&gif, &GifModel::previewBytesChanged, this, &GifPreviewPanel::refresh);
    refresh();
}

// Building takes precedence over an existing URL, so a rebuild shows the progress row even if the
// previous preview is still set.
QString GifPreviewPanel::state() const
{
    if (m_gif.isBuildingPreview())
        return QStringLiteral("building");
    return m_gif.previewURL() ? QStringLiteral("ready") : QStringLiteral("none");
}

void GifPreviewPanel::refresh()
{
    // Both header buttons also show during a build, when Rebuild is disabled but Hide can still be
    // clicked. With no preview and no build they are hidden, leaving only the button in the body.
    const bool hasPreview = m_gif.previewURL() || m_gif.isBuildingPreview();
    m_rebuild->setVisible(hasPreview);
    m_hide->setVisible(hasPreview);
    m_rebuild->setEnabled(!m_gif.isBuildingPreview());

    const QString state = this->state();
    // The ready key includes the URL, so a preview at a new URL gets a different key from the one
    // before it. The other two states need only their name.
    const QString key = state == QLatin1String("ready") ? state + m_gif.previewURL()->toString() : state;
    m_body->show(key, [this, state](QWidget *parent) -> QWidget * {
        if (state == QLatin1String("building")) {
            auto *row = new QWidget(parent);
            row->setObjectName(QStringLiteral("gifPreview.building"));
            row->setMinimumHeight(120);
            auto *layout = new QHBoxLayout(row);
            layout->setSpacing(8);
            layout->addStretch(1);
            auto *spinner = new QProgressBar(row);
            // An equal minimum and maximum make the bar a busy indicator, as the build's progress
            // isn't known here.
            spinner->setRange(0, 0);
            spinner->setTextVisible(false);
            spinner->setFixedSize(48, 6);
            spinner->setAccessibleName(QStringLiteral("Building"));
            layout->addWidget(spinner);
            layout->addWidget(pv::formText(QStringLiteral("Building a preview…"), pv::TypeToken::secondary,
                                           QStringLiteral("gifPreview.buildingText"), row));
            layout->addStretch(1);
            return row;
        }
        if (state == QLatin1String("none")) {
            auto *holder = new QWidget(parent);
            auto *layout = new QHBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *build = new QPushButton(pv::symbol(QStringLiteral("play.rectangle")), QStringLiteral("Preview the GIF"), holder);
            build->setObjectName(QStringLiteral("gifPreview.build"));
            build->setProperty("pvKind", QStringLiteral("bordered"));
            build->setAccessibleName(build->text());
            // Starts the same build as Rebuild; this button is offered only while there is nothing
            // to rebuild.
            connect(build, &QPushButton::clicked, this, [this] { m_gif.buildPreview(m_file); });
            layout->addWidget(build);
            layout->addStretch(1);
            return holder;
        }
        // Only the ready state gets this far, and state() returns it only when the model has a
        // URL, which the frame needs.
        auto *ready = new QWidget(parent);
        auto *layout = new QVBoxLayout(ready);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        layout->addWidget(new PreviewFrame(*m_gif.previewURL(), ready));
        auto *sentence = pv::formNote({}, QStringLiteral("gifPreview.size"), ready);
        // Kept so that the code after show can update the text, including on later refreshes when
        // just the byte count has changed.
        m_sentence = sentence;
        layout->addWidget(sentence);
        return ready;
    });
    // The line stays empty and hidden until the size is known. Doing this outside the builder lets
    // a size that arrives after the preview still appear.
    if (m_sentence) {
        const std::optional<qint64> bytes = m_gif.previewBytes();
        pv::setFormText(m_sentence, bytes ? VideoTexts::gifPreviewSentence(*bytes) : QString());
        m_sentence->setVisible(bytes.has_value());
    }
}

void GifPreviewPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 18));
}
