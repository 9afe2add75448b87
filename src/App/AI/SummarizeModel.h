#pragma once

#include "App/AI/TextResultModel.h"
#include "App/Records/ToolServices.h"
#include "Model/FileItem.h"
#include "Tools/Language/SummaryOptions.h"

#include <QList>

#include <optional>

/// The summarize tool: reads the chosen documents and recordings into one text and summarizes it with the
/// language model at the chosen length; the summary is saved as "<source> summary.md" or ".txt". GUI thread.
class SummarizeModel final : public TextResultModel {
    Q_OBJECT
    Q_PROPERTY(SummarizeOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    SummarizeModel(const ToolServices &services, QObject *parent);
    SummarizeModel(LanguageServices language, OutputPolicy outputs, QObject *parent = nullptr);

    const SummarizeOptions &options() const { return m_options; }
    void setOptions(const SummarizeOptions &options);

    /// The length the current result was made with; none before a run finished and after a reset.
    std::optional<SummaryLength> resultLength() const { return m_resultLength; }
    /// A finished summary was made with another length than the one now chosen (follows `optionsChanged`,
    /// `phaseChanged` and `resultLengthChanged`).
    bool lengthChanged() const;

    /// Summarizes `files` in list order, with the length chosen now (an empty list does nothing). The source
    /// is named after the one file, or "<n> files".
    void start(const QList<FileItem> &files) override;

Q_SIGNALS:
    void optionsChanged();
    void resultLengthChanged();

protected:
    QString savedName() const override;
    void forgetResultExtras() override;

private:
    void setResultLength(std::optional<SummaryLength> length);

    SummarizeOptions m_options;
    std::optional<SummaryLength> m_resultLength;
};
