#pragma once

#include "Model/FileItem.h"

#include <QList>
#include <QWidget>

#include <optional>

class SizeGauge;

/// A strip's result figure for tools that predict their output size: a group labelled "Result" over a
/// 210-px size gauge showing "~" and the estimate against the files' summed size ("from …"), or
/// "Estimating…" while there is no estimate. It has no limit and no over hint. The owner hands new values in
/// with `setValues`. GUI thread.
class SizeResult final : public QWidget {
    Q_OBJECT

public:
    static constexpr int gaugeWidth = 210;

    SizeResult(const QList<FileItem> &files, std::optional<qint64> estimate, QWidget *parent = nullptr);

    void setValues(const QList<FileItem> &files, std::optional<qint64> estimate);
    SizeGauge *gauge() const { return m_gauge; }

    /// The files' byte sizes added up (saturating).
    static qint64 originalBytes(const QList<FileItem> &files);

private:
    SizeGauge *m_gauge = nullptr;
};
