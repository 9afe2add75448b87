#include "UI/Components/FileRow.h"

#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "Util/Format.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

pv::Label *namedLabel(pv::TypeToken token, const char *name, QWidget *parent)
{
    auto *label = new pv::Label({}, token, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

pv::Label *figure(const char *name, pv::TypeToken token, QWidget *parent)
{
    auto *label = namedLabel(token, name, parent);
    label->setMonoDigits(true);
    label->setElide(Qt::ElideNone);
    return label;
}

} // namespace

FileRow::FileRow(ThumbnailCache &cache, Spec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec)), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("fileRow"));
    setAttribute(Qt::WA_Hover);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("fileRow.line"));
    line->setFixedHeight(lineHeight);
    auto *lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(12);

    m_thumbnail = new MediaThumbnail(cache, {m_spec.file.url, m_spec.file.kind}, line);
    m_thumbnail->setFixedSize(72, 44);
    lineLayout->addWidget(m_thumbnail);

    auto *texts = new QWidget(line);
    auto *textsLayout = new QVBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(4);
    textsLayout->addStretch();
    m_name = namedLabel(pv::TypeToken::bodyEmphasis, "fileRow.name", texts);
    m_name->setElide(Qt::ElideMiddle);
    m_description = namedLabel(pv::TypeToken::secondary, "fileRow.description", texts);
    m_description->setElide(Qt::ElideRight);
    textsLayout->addWidget(m_name);
    textsLayout->addWidget(m_description);
    textsLayout->addStretch();
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lineLayout->addWidget(texts, 1);
    lineLayout->addSpacing(12);

    m_trailing = new QWidget(line);
    m_trailing->setObjectName(QStringLiteral("fileRow.trailing"));
    auto *trailing = new QHBoxLayout(m_trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    m_estimate = figure("fileRow.estimate", pv::TypeToken::secondary, m_trailing);
    m_remove = new RemoveButton([this] {
        if (m_spec.onRemove)
            m_spec.onRemove();
    }, m_trailing);
    m_remove->setObjectName(QStringLiteral("fileRow.remove"));
    m_timeLeft = figure("fileRow.timeLeft", pv::TypeToken::secondary, m_trailing);
    m_outputSize = figure("fileRow.outputSize", pv::TypeToken::bodyEmphasis, m_trailing);
    m_doneMark = new pv::SymbolView(QStringLiteral("checkmark.circle.fill"), 16,
                                    pv::Dyn{Palette::accent, Palette::accent}, m_trailing);
    m_doneMark->setObjectName(QStringLiteral("fileRow.done"));
    m_doneMark->setAccessibleName(QStringLiteral("Done"));
    m_failedMark = new pv::SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 16, Palette::error, m_trailing);
    m_failedMark->setObjectName(QStringLiteral("fileRow.failed"));
    m_message = namedLabel(pv::TypeToken::secondary, "fileRow.message", m_trailing);
    m_message->setColor(Palette::error);
    m_message->setMaxLines(2);
    m_message->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_message->setMaximumWidth(messageWidth);
    for (QWidget *part : std::initializer_list<QWidget *>{m_estimate, m_remove, m_timeLeft, m_outputSize, m_doneMark,
                                                         m_failedMark, m_message})
        trailing->addWidget(part, 0, Qt::AlignVCenter);
    lineLayout->addWidget(m_trailing, 0, Qt::AlignVCenter);

    column->addWidget(line);
    m_progress = new AccentProgressBar(0, this);
    column->addWidget(m_progress);

    refresh();
}

void FileRow::setSpec(Spec spec)
{
    if (spec.file.url != m_spec.file.url)
        m_thumbnail->setUrl(spec.file.url);
    m_thumbnail->setKind(spec.file.kind);
    m_spec = std::move(spec);
    refresh();
}

void FileRow::refresh()
{
    const FileItem &file = m_spec.file;
    m_name->setText(file.displayName());
    m_name->setToolTip(file.displayName());
    m_description->setText(file.metadataLine());

    const std::optional<JobState> &state = m_spec.state;
    const bool beforeRun = !state || state->isPending();
    const bool running = state && state->isRunning();
    const bool done = state && state->isDone();
    const bool failed = state && state->isFailed();

    m_estimate->setVisible(beforeRun && m_spec.estimateBytes.has_value());
    if (m_spec.estimateBytes)
        m_estimate->setText(QStringLiteral("~") + Format::bytes(*m_spec.estimateBytes));
    m_remove->setVisible(beforeRun && bool(m_spec.onRemove));

    m_timeLeft->setVisible(running && m_spec.etaSeconds.has_value());
    if (m_spec.etaSeconds)
        m_timeLeft->setText(Format::timeLeft(*m_spec.etaSeconds));
    m_progress->setVisible(running);
    m_progress->setProgress(running ? state->progress() : 0);

    m_outputSize->setVisible(done);
    m_doneMark->setVisible(done);
    if (done)
        m_outputSize->setText(Format::bytes(state->result() ? state->result()->outputBytes : 0));

    m_failedMark->setVisible(failed);
    m_message->setVisible(failed);
    if (failed)
        m_message->setText(state->message());

    static_cast<QHBoxLayout *>(m_trailing->layout())->setSpacing(beforeRun ? 12 : 8);
}

void FileRow::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_animator->animate(QStringLiteral("hover"), hovering ? 1.0 : 0.0, pv::Motion::snappy, [this](const QVariant &v) {
        m_hoverFill = v.toDouble();
        update();
    });
}

void FileRow::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void FileRow::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void FileRow::paintEvent(QPaintEvent *)
{
    if (m_hoverFill <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = pv::color(this, Palette::quaternary);
    fill.setAlphaF(fill.alphaF() * m_hoverFill);
    painter.fillPath(pv::shape::rounded(rect(), 10), fill);
}
