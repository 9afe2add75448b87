#pragma once

#include "App/Background/BackgroundWork.h"
#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class JobRunner;

/// What the PDF tool models share besides the lock check. GUI thread.
namespace PdfModelSupport {

/// The files of kind pdf, in order.
QList<FileItem> pdfFiles(const QList<FileItem> &files);
/// Their URLs, in order.
QList<QUrl> pdfUrls(const QList<FileItem> &files);

/// Hands `jobs` to `runner` unless there are none: a PDF batch that lost every file starts nothing.
void startIfAny(JobRunner &runner, const QList<JobPtr> &jobs);

/// An analysis of the selected PDFs that runs on the look-up pool and is skipped when the PDFs (same URLs,
/// same order) are the ones analysed last. Everyone who asked while one was in flight is told when the
/// newest one is stored. Owned by its model; GUI thread.
template <class Result>
class Analysis {
public:
    using Read = std::function<Result(const QList<QUrl> &, const CancelToken &)>;
    using Store = std::function<void(Result)>;

    /// `what` names the analysis in the log.
    Analysis(QString what, Read read, Store store)
        : m_what(std::move(what)), m_read(std::move(read)), m_store(std::move(store))
    {
    }

    /// Reads `urls` unless they were the last ones; `finished` (optional) runs on the GUI thread once the
    /// newest result is stored (or its reading failed, which is logged), at once when nothing is in flight
    /// and the list is unchanged.
    void analyze(const QList<QUrl> &urls, std::function<void()> finished)
    {
        if (finished)
            m_waiters << std::move(finished);
        if (urls == m_analyzedURLs) {
            if (!m_inFlight)
                notify();
            return;
        }
        m_analyzedURLs = urls;
        m_inFlight = true;
        m_work.run<Result>([read = m_read, urls](const CancelToken &cancel) { return read(urls, cancel); },
                           [this](Result result) {
                               m_inFlight = false;
                               m_store(std::move(result));
                               notify();
                           },
                           [this](std::exception_ptr error) {
                               qCWarning(lcPdf).noquote() << "The" << m_what << "of the selected PDFs failed:"
                                                          << Error::describe(error);
                               m_inFlight = false;
                               m_analyzedURLs.clear(); // the next request tries again
                               notify();
                           });
    }

private:
    void notify()
    {
        const QList<std::function<void()>> waiters = std::exchange(m_waiters, {});
        for (const std::function<void()> &waiter : waiters)
            waiter();
    }

    const QString m_what;
    const Read m_read;
    const Store m_store;
    QList<QUrl> m_analyzedURLs;
    QList<std::function<void()>> m_waiters;
    bool m_inFlight = false;
    BackgroundWork m_work{BackgroundWork::Lane::light};
};

} // namespace PdfModelSupport
