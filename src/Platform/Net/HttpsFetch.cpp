#include "Platform/Net/HttpsFetch.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Net/Internal/CurlHandles.h"
#include "Platform/Net/NetError.h"

#include <QFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace HttpsFetch {

namespace {

void initialiseOnce(const QString &url)
{
    // Thread-safe in this libcurl (its "threadsafe" feature), and done once for the process.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw NetError(url, u"libcurl did not start: "_s + QString::fromUtf8(curl_easy_strerror(initialised)));
}

bool isSuccess(long status)
{
    return status >= 200 && status < 300;
}

/// What the callbacks share with the call that runs the transfer. No exception may cross libcurl's frames:
/// the callbacks keep the first one here and end the transfer, and `get` throws it once libcurl returns.
struct Transfer {
    CURL *curl = nullptr;
    const QString &url;
    const Options &options;
    const Sink &sink;
    const Progress &progress;
    const CancelToken &cancel;
    qint64 bodyBytes = 0;
    curl_off_t reportedBytes = 0;
    std::exception_ptr failure;

    long status() const
    {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }
};

size_t receive(char *data, size_t size, size_t count, void *context)
{
    auto &transfer = *static_cast<Transfer *>(context);
    const size_t bytes = size * count;
    try {
        // A body without a length (chunks) shows its size only on the way.
        const qint64 cap = transfer.options.maxBodyBytes;
        if (cap >= 0 && transfer.bodyBytes + qint64(bytes) > cap)
            throw NetError(transfer.url, u"the server sent more than the expected %1 bytes"_s.arg(cap));
        transfer.bodyBytes += qint64(bytes);
        if (isSuccess(transfer.status()))
            transfer.sink(QByteArrayView(data, qsizetype(bytes)));
        return bytes;
    } catch (...) {
        transfer.failure = std::current_exception();
        return bytes == 0 ? 1 : 0; // any other count than the one given ends the transfer
    }
}

int report(void *context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto &transfer = *static_cast<Transfer *>(context);
    if (transfer.cancel.isCancelled())
        return 1;
    if (!transfer.progress || downloaded <= transfer.reportedBytes || !isSuccess(transfer.status()))
        return 0;
    try {
        transfer.reportedBytes = downloaded;
        transfer.progress(downloadTotal >= 1 ? std::optional<double>(double(downloaded) / double(downloadTotal))
                                             : std::nullopt);
        return 0;
    } catch (...) {
        transfer.failure = std::current_exception();
        return 1;
    }
}

template <typename Value>
void set(CURL *curl, CURLoption option, Value value, const QString &url)
{
    if (const CURLcode code = curl_easy_setopt(curl, option, value); code != CURLE_OK)
        throw NetError(url, u"libcurl refused an option: "_s + QString::fromUtf8(curl_easy_strerror(code)));
}

/// The detail of a transfer libcurl ended with `code`.
QString explain(CURLcode code, const Transfer &transfer, const char *curlText)
{
    const QString text = QString::fromUtf8(*curlText ? curlText : curl_easy_strerror(code));
    switch (code) {
    case CURLE_HTTP_RETURNED_ERROR:
        return u"the server answered %1"_s.arg(transfer.status());
    case CURLE_FILESIZE_EXCEEDED:
        return u"the server announced more than the expected %1 bytes"_s.arg(transfer.options.maxBodyBytes);
    case CURLE_OPERATION_TIMEDOUT:
        // Once the server has answered, only the low-speed limit ends a transfer this way.
        if (transfer.status() != 0)
            return u"slower than %1 bytes a second for %2 s after %3 bytes"_s
                .arg(transfer.options.lowSpeedBytesPerSecond)
                .arg(transfer.options.lowSpeedTime.count())
                .arg(transfer.bodyBytes);
        return text;
    default:
        return text;
    }
}

} // namespace

Answer get(const QUrl &url, const Options &options, const Sink &sink, const Progress &progress,
           const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    // As errors and logs name it: a redirect's target may carry a signature in its query.
    const QString address = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    initialiseOnce(address);
    const Curl::EasyPtr curl(curl_easy_init());
    if (!curl)
        throw NetError(address, u"libcurl could not make a transfer"_s);

    Transfer transfer{curl.get(), address, options, sink, progress, cancel, 0, 0, nullptr};
    char curlText[CURL_ERROR_SIZE] = {};
    const QByteArray encoded = url.toEncoded();
    const QByteArray authorities = QFile::encodeName(options.certificateAuthorities);
    CURL *handle = curl.get();
    set(handle, CURLOPT_ERRORBUFFER, curlText, address);
    set(handle, CURLOPT_URL, encoded.constData(), address);
    set(handle, CURLOPT_PROTOCOLS_STR, "https", address);
    set(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https", address);
    // Every hop goes back to the caller, who checks it before asking again.
    set(handle, CURLOPT_FOLLOWLOCATION, 0L, address);
    set(handle, CURLOPT_NOSIGNAL, 1L, address);
    set(handle, CURLOPT_USERAGENT, "Pellovane", address);
    // An error answer's body is not the file asked for.
    set(handle, CURLOPT_FAILONERROR, 1L, address);
    set(handle, CURLOPT_SSL_VERIFYPEER, 1L, address);
    set(handle, CURLOPT_SSL_VERIFYHOST, 2L, address);
    if (!authorities.isEmpty()) {
        set(handle, CURLOPT_CAINFO, authorities.constData(), address);
        set(handle, CURLOPT_CAPATH, static_cast<const char *>(nullptr), address);
    }
    if (options.maxBodyBytes >= 0)
        set(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes), address);
    set(handle, CURLOPT_LOW_SPEED_LIMIT, long(options.lowSpeedBytesPerSecond), address);
    set(handle, CURLOPT_LOW_SPEED_TIME, long(options.lowSpeedTime.count()), address);
    set(handle, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeout.count()), address);
    set(handle, CURLOPT_WRITEFUNCTION, &receive, address);
    set(handle, CURLOPT_WRITEDATA, static_cast<void *>(&transfer), address);
    set(handle, CURLOPT_XFERINFOFUNCTION, &report, address);
    set(handle, CURLOPT_XFERINFODATA, static_cast<void *>(&transfer), address);
    set(handle, CURLOPT_NOPROGRESS, 0L, address);

    const CURLcode code = curl_easy_perform(handle);
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    cancel.throwIfCancelled();
    if (code != CURLE_OK)
        throw NetError(address, explain(code, transfer, curlText));

    Answer answer{int(transfer.status()), std::nullopt};
    if (answer.status >= 300 && answer.status < 400) {
        const char *target = nullptr;
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &target);
        if (!target)
            throw NetError(address, u"the server answered %1 without a target"_s.arg(answer.status));
        answer.redirect = QUrl::fromEncoded(QByteArray(target));
        return answer;
    }
    if (!isSuccess(answer.status))
        throw NetError(address, u"the server answered %1"_s.arg(answer.status));
    return answer;
}

} // namespace HttpsFetch
