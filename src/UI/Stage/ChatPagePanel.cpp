#include "UI/Stage/ChatPagePanel.h"

#include "UI/Components/WhenResult.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

struct Rendered {
    QImage image;
    int pageCount = 0;
    QString failure;
};

const QSize renderBox(1200, 1600);

Rendered renderPage(const QString &path, int page)
{
    try {
        const PdfDocument document = PdfDocument::open(path);
        Rendered result;
        result.pageCount = document.pageCount();
        if (document.isLocked()) {
            result.failure = QStringLiteral("This PDF is locked.");
            return result;
        }
        const int index = std::clamp(page, 1, std::max(1, result.pageCount)) - 1;
        result.image = document.renderPage(index, renderBox);
        return result;
    } catch (const Error &) {
        qCWarning(lcPdf) << "A page could not be shown:" << Error::describe(std::current_exception());
        return {{}, 0, QStringLiteral("This page can't be shown.")};
    }
}

} // namespace

ChatPagePanel::ChatPagePanel(const QUrl &url, int page, QWidget *parent)
    : QWidget(parent), m_url(url), m_page(std::max(1, page))
{
    setObjectName(QStringLiteral("chatPagePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto *controls = new QHBoxLayout;
    controls->addStretch(1);
    m_previous = new QPushButton(QStringLiteral("‹"), this);
    m_previous->setObjectName(QStringLiteral("chatPagePanel.previous"));
    m_previous->setAccessibleName(QStringLiteral("Previous page"));
    m_counter = new pv::Label({}, pv::TypeToken::caption, this);
    m_counter->setObjectName(QStringLiteral("chatPagePanel.counter"));
    m_counter->setMonoDigits(true);
    m_next = new QPushButton(QStringLiteral("›"), this);
    m_next->setObjectName(QStringLiteral("chatPagePanel.next"));
    m_next->setAccessibleName(QStringLiteral("Next page"));
    controls->addWidget(m_previous);
    controls->addWidget(m_counter);
    controls->addWidget(m_next);
    controls->addStretch(1);
    column->addLayout(controls);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { setPage(m_page + 1); });
    render();
}

ChatPagePanel::~ChatPagePanel() = default;

void ChatPagePanel::setPage(int page)
{
    page = std::max(1, m_pageCount > 0 ? std::min(page, m_pageCount) : page);
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(page);
    render();
}

void ChatPagePanel::render()
{
    const quint64 generation = ++m_generation;
    refresh();
    if (!m_url.isLocalFile()) {
        m_failure = QStringLiteral("This page can't be shown.");
        refresh();
        return;
    }
    ++m_inFlight;
    whenResult(QtConcurrent::run(renderPage, m_url.toLocalFile(), m_page), this, [this, generation](const Rendered &result) {
        --m_inFlight;
        if (generation != m_generation)
            return;
        m_image = result.image;
        m_failure = result.failure;
        m_pageCount = result.pageCount;
        refresh();
    });
}

void ChatPagePanel::refresh()
{
    m_counter->setText(m_pageCount > 0 ? QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pageCount) : QString());
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_pageCount > 0 && m_page < m_pageCount);
    paintedTextChanged(this);
    update();
}

void ChatPagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF room = QRectF(rect()).adjusted(0, 0, 0, -40);
    if (m_image.isNull()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignCenter, m_failure);
        return;
    }
    const QSizeF fitted = QSizeF(m_image.size()).scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF target(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.setClipPath(pv::shape::rounded(target, 8));
    painter.drawImage(target, m_image);
}
