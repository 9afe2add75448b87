#pragma once

#include "App/AI/LanguageRunModel.h"
#include "App/Records/ToolServices.h"
#include "Model/FileItem.h"
#include "Tools/Language/ReceiptRow.h"
#include "Tools/Language/ReceiptsOptions.h"

#include <QList>
#include <QUrl>

/// The receipts tool: reads each chosen receipt (photo or PDF) and fills in its fields with the language
/// model, one row per file, for the user to review and edit; `save` writes the rows as "Receipts.xlsx" or
/// "Receipts.csv" into the day's results folder. A file that cannot be read gives a row with only its name;
/// a run in which no file gave any field fails instead. GUI thread.
class ReceiptsModel final : public LanguageRunModel {
    Q_OBJECT
    Q_PROPERTY(ReceiptsOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(bool isReview READ isReview NOTIFY phaseChanged)
    Q_PROPERTY(QUrl savedURL READ savedURL NOTIFY savedURLChanged)
    Q_PROPERTY(int flaggedCount READ flaggedCount NOTIFY rowsChanged)

public:
    using Phase = TextPhase;

    /// The sentence of a run in which no receipt gave any field.
    static QString nothingReadMessage();

    ReceiptsModel(const ToolServices &services, QObject *parent);
    ReceiptsModel(LanguageServices language, OutputPolicy outputs, QObject *parent = nullptr);

    const ReceiptsOptions &options() const { return m_options; }
    void setOptions(const ReceiptsOptions &options);

    bool isReview() const { return phase().kind() == TextPhase::Kind::review; }
    /// The rows of the last finished run, in file order, with the user's edits.
    const QList<ReceiptRow> &rows() const { return m_rows; }
    /// Replaces row `index` with the user's edit (an index out of range is ignored); announced by
    /// `rowChanged(index)`.
    void setRow(int index, const ReceiptRow &row);
    /// The rows still missing a vendor, a date or a total.
    int flaggedCount() const;
    /// The file the last successful save wrote; empty when none.
    const QUrl &savedURL() const { return m_savedURL; }

    /// Reads `files` one after another in list order (an empty list does nothing): "Reading receipt i of n…".
    void start(const QList<FileItem> &files);
    /// Stops the run and forgets the rows and the saved file (which stays on disk); announced by `wasReset`.
    void reset();
    /// Writes the rows into a new "Receipts.xlsx" or "Receipts.csv"; nothing without rows. In the CSV, a cell
    /// that a spreadsheet program would take for a formula is written as text. A failed save sets `saveError`
    /// and keeps the phase and the rows.
    void save();

Q_SIGNALS:
    void optionsChanged();
    /// The list of rows changed as a whole.
    void rowsChanged();
    /// Only the row at `index` changed.
    void rowChanged(int index);
    void savedURLChanged();
    void wasReset();

private:
    void setRows(const QList<ReceiptRow> &rows);
    void setSavedURL(const QUrl &url);

    ReceiptsOptions m_options;
    QList<ReceiptRow> m_rows;
    QUrl m_savedURL;
};
