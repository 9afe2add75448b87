/*
 * Fetches the runtime's function table and turns failed statuses into exceptions.
 */
#include "Platform/Vision/Internal/OrtHandles.h"

const OrtApi &ortApi()
{
    // Looked up once; a null result is kept too, so later calls throw again.
    static const OrtApi *const api = OrtGetApiBase()->GetApi(ORT_API_VERSION);
    if (!api) {
        throw VisionError(QStringLiteral("load ONNX Runtime"),
                          QStringLiteral("the runtime library (%1) has no API version %2")
                              .arg(QString::fromUtf8(OrtGetApiBase()->GetVersionString()))
                              .arg(ORT_API_VERSION));
    }
    return *api;
}

void ortCheck(OrtStatus *status, const QString &operation)
{
    if (!status)
        return;
    const OrtApi &api = ortApi();
    // Copied first, because the text belongs to the status.
    const QString message = QString::fromUtf8(api.GetErrorMessage(status));
    api.ReleaseStatus(status);
    throw VisionError(operation, message);
}
