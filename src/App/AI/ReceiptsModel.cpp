/*
 * Reads receipts into editable rows and exports them as a spreadsheet. `start` clears the old rows
 * and runs `readReceipts` on a worker, which handles the files one by one and lets a single file
 * fail without ending the run. The finished rows come back to the model, which then enters the
 * review phase. Edits go through `setRow`, and `save` works from the rows as they stand at that
 * moment, so it needs no further call to the language model.
 */
#include "App/AI/ReceiptsModel.h"

#include "App/AI/AiLogging.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/ReceiptColumns.h"
#include "Tools/Language/ReceiptText.h"
#include "Tools/Language/ReceiptsExtractor.h"
#include "Tools/Language/SpreadsheetExport.h"
#include "Tools/Language/TextExport.h"

#include <QUuid>

#include <algorithm>

namespace {

ReceiptRow rowOf(const QString &sourceName, const GeneratedReceipt &fields)
{
    // The values are positional, so their order has to follow the members of `ReceiptRow`. The
    // fresh id tells apart two rows whose files have the same name.
    return {QUuid::createUuid(), sourceName, fields.vendor, fields.date,  fields.currency,
            fields.subtotal,     fields.tax, fields.total,  fields.category};
}

bool hasAnyField(const ReceiptRow &row)
{
    // The id and source name are left out because they are filled in even for a file that failed.
    return !(row.vendor.isEmpty() && row.date.isEmpty() && row.currency.isEmpty() && row.subtotal.isEmpty() &&
             row.tax.isEmpty() && row.total.isEmpty() && row.category.isEmpty());
}

/// The rows read from `files`, one per file; a file that fails gives a row with only its name.
QList<ReceiptRow> readReceipts(LanguageModel &model, const QList<FileItem> &files, const CancelToken &cancel,
                               const LanguageStatusHandler &status)
{
    QList<ReceiptRow> rows;
    for (qsizetype i = 0; i < files.size(); ++i) {
        cancel.throwIfCancelled();
        const FileItem &file = files.at(i);
        status(QStringLiteral("Reading receipt %1 of %2…").arg(i + 1).arg(files.size()));
        try {
            const QString text = ReceiptText::extract(file, cancel);
            rows.append(rowOf(file.displayName(), ReceiptsExtractor::extract(model, text, cancel)));
        } catch (const Cancelled &) {
            // Cancelling has to end the whole run; the handler below would otherwise record it as
            // one more unreadable file.
            throw;
        } catch (...) {
            qCInfo(lcAiTools).noquote() << "No fields from" << file.displayName() << "—"
                                        << Error::describe(std::current_exception());
            // The placeholder keeps rows and files aligned: row i belongs to file i, and the user
            // can fill it in by hand.
            rows.append(rowOf(file.displayName(), {}));
        }
    }
    // Catches a cancel during the last file, so that run ends as cancelled and not with the error
    // below.
    cancel.throwIfCancelled();
    // One filled field in one row is enough to pass. Three files that give a total, nothing and an
    // error return three rows; three rows with only names throw.
    if (std::none_of(rows.cbegin(), rows.cend(), hasAnyField))
        throw ToolError(ReceiptsModel::nothingReadMessage());
    return rows;
}

} // namespace

QString ReceiptsModel::nothingReadMessage()
{
    return QStringLiteral("Pellovane couldn't read any of these receipts.");
}

ReceiptsModel::ReceiptsModel(const ToolServices &services, QObject *parent)
    : ReceiptsModel(services.language, services.outputs, parent)
{
}

ReceiptsModel::ReceiptsModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : LanguageRunModel(language, std::move(outputs), parent)
{
}

void ReceiptsModel::setOptions(const ReceiptsOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ReceiptsModel::setRow(int index, const ReceiptRow &row)
{
    // An edit that changes nothing also stops here, so it does not discard the saved file's URL.
    if (index < 0 || index >= m_rows.size() || m_rows.at(index) == row)
        return;
    m_rows[index] = row;
    // The saved spreadsheet no longer holds what is shown: "Save" comes back.
    setSavedURL(QUrl());
    Q_EMIT rowChanged(index);
}

int ReceiptsModel::flaggedCount() const
{
    return static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const ReceiptRow &row) {
        return row.hasGaps();
    }));
}

void ReceiptsModel::start(const QList<FileItem> &files)
{
    if (files.isEmpty())
        return;
    // Old results go before the run starts, so a run that fails or is cancelled leaves no earlier
    // rows to be saved by mistake.
    setSavedURL(QUrl());
    setRows({});
    startRun<QList<ReceiptRow>>(
        QStringLiteral("Reading receipts…"),
        [files](LanguageModel &model, const CancelToken &cancel, const LanguageStatusHandler &status) {
            return readReceipts(model, files, cancel, status);
        },
        [this](QList<ReceiptRow> rows) {
            // Rows are set before the phase, so a slot that reacts to the review phase already
            // finds them.
            setRows(rows);
            setPhase(TextPhase::review());
        });
}

void ReceiptsModel::reset()
{
    stopRun();
    setPhase(TextPhase::idle());
    setRows({});
    setSavedURL(QUrl());
    // Needed besides `setPhase`, which returns early when the phase is already idle and then
    // leaves the error standing.
    setSaveError(QString());
    Q_EMIT wasReset();
}

void ReceiptsModel::save()
{
    if (m_rows.isEmpty())
        return;
    const bool csv = m_options.output == ReceiptsOutput::csv;
    QList<QStringList> cells;
    for (const ReceiptRow &row : std::as_const(m_rows)) {
        QStringList values = ReceiptColumns::values(row);
        if (csv)
            std::transform(values.begin(), values.end(), values.begin(), &SpreadsheetExport::formulaSafe);
        cells.append(values);
    }
    try {
        // Building the bytes inside the `try` sends a failed conversion to `failSave`, just like a
        // failed write.
        const QByteArray bytes = csv ? SpreadsheetExport::csv(ReceiptColumns::headers(), cells).toUtf8()
                                     : SpreadsheetExport::xlsx(ReceiptColumns::headers(), cells);
        const QString path = saveOutput(QStringLiteral("Receipts.") + ReceiptsOutputs::fileExtension(m_options.output),
                                        [&bytes](const QString &staged) { TextExport::writeBytes(bytes, staged); });
        // A save does not change the phase, so an error from an earlier attempt has to be cleared
        // here.
        setSaveError(QString());
        setSavedURL(QUrl::fromLocalFile(path));
        qCInfo(lcAiTools).noquote() << "Saved" << path;
    } catch (...) {
        // `m_savedURL` is not touched, so it still names the file of an earlier successful save,
        // if there was one.
        failSave(std::current_exception());
    }
}

void ReceiptsModel::setRows(const QList<ReceiptRow> &rows)
{
    if (storeIfChanged(m_rows, rows))
        Q_EMIT rowsChanged();
}

void ReceiptsModel::setSavedURL(const QUrl &url)
{
    if (storeIfChanged(m_savedURL, url))
        Q_EMIT savedURLChanged();
}
