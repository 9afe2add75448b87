#include "UI/Gallery/SearchPage.h"

#include "UI/Shell/FakeShellContext.h"

#include "UI/Shell/AmbientBackground.h"
#include "UI/Shell/SearchPanel.h"

#include "App/Previews/AmbientWash.h"

#include <QHBoxLayout>
#include <QUuid>

#include <memory>

namespace {

/// One panel over the backdrop of a clip, with its own context. The query arrives once the panel shows, as
/// typing does, so the page shows the list rebuilt on screen.
class SearchSample final : public QWidget {
public:
    SearchSample(const QString &query, QWidget *parent) : QWidget(parent), m_query(query)
    {
        const FileItem clip(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/gallery/Holiday.mp4")),
                            FileKind::video, 48'000'000);
        m_context.fileList = {clip};
        setFixedWidth(SearchPanel::panelWidth + 48);
        auto *backdrop = new AmbientBackground(m_washes, m_context.thumbnails(), this);
        backdrop->setFile(clip);
        backdrop->lower();
        m_backdrop = backdrop;
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(new SearchPanel(m_context, this), 0, Qt::AlignTop);
    }
    // The views go before the context and the washes they use.
    ~SearchSample() override { qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly)); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_context.query != m_query)
            m_context.setSearchQuery(m_query);
    }
    void resizeEvent(QResizeEvent *) override { m_backdrop->setGeometry(rect()); }

private:
    QString m_query;
    FakeShellContext m_context;
    AmbientWash m_washes;
    QWidget *m_backdrop;
};

} // namespace

QWidget *searchPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    row->addWidget(new SearchSample(QStringLiteral("compress"), page), 0, Qt::AlignTop);
    row->addWidget(new SearchSample(QStringLiteral("zzqx"), page), 0, Qt::AlignTop);
    return page;
}
