#pragma once

#include "DesignSystem/Kit/PaintedText.h"
#include "Tools/Language/ChatHighlights.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QUrl>
#include <QWidget>

namespace pv {
class Label;
} // namespace pv
class BackgroundWork;
class QAbstractButton;

/// One page of a PDF, rendered off the GUI thread (PdfPageImage, through the panel's BackgroundWork) and
/// shown fitted, with previous/next buttons and "Page 2 of 5", and the passages given by `setHighlights`
/// marked by translucent bars, one per line of each place the passage is found (whatever the whitespace
/// between its words). The page is 1-based and held to the document's pages once their count is known;
/// only the newest render is applied. A file that cannot be read shows a short notice (its detail is
/// logged), which is also what screen readers read. GUI thread.
class ChatPagePanel final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    explicit ChatPagePanel(const QUrl &url, int page = 1, QWidget *parent = nullptr);
    ~ChatPagePanel() override;

    int page() const { return m_page; }
    /// 0 until the first render told.
    int pageCount() const { return m_pageCount; }
    void setPage(int page);
    /// Marks `highlights` on the page (strong ones a little deeper); an equal list changes nothing.
    void setHighlights(const QList<ChatHighlights::Highlight> &highlights);
    const QList<ChatHighlights::Highlight> &highlights() const { return m_highlights; }
    /// One highlight bar: where it lies on the page as fractions of its width and height (origin top-left),
    /// and whether its passage is the strong one.
    struct Bar {
        QRectF unitRect;
        bool strong = false;
        bool operator==(const Bar &) const = default;
    };
    /// The bars of the page shown now.
    const QList<Bar> &bars() const { return m_bars; }
    /// The rendered page shown (null until one arrived).
    const QImage &image() const { return m_image; }
    /// Whether the newest render is still on its way; an older one is stopped and never shown.
    bool isRendering() const { return m_rendering; }
    /// The notice shown in place of a page that could not be rendered; empty while a page shows.
    QString paintedText() const override { return m_image.isNull() ? m_failure : QString(); }

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    void refresh();

    QUrl m_url;
    int m_page;
    int m_pageCount = 0;
    bool m_rendering = false;
    QImage m_image;
    QList<ChatHighlights::Highlight> m_highlights;
    QList<Bar> m_bars;
    QString m_failure;
    QAbstractButton *m_previous;
    QAbstractButton *m_next;
    pv::Label *m_counter;
    BackgroundWork *m_work;
};
