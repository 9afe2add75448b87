#pragma once

#include "UI/Stage/StageServices.h"

#include "App/ResultStatus.h"
#include "Model/FileItem.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ShellContext;

namespace pv {
class SwapHost;
} // namespace pv

/// The top bar's leading side, what is loaded: the status of a finished run, else the single file's pill, else
/// the batch pill, else nothing. Follows the context; a pill is rebuilt only when what it shows changes (the
/// batch pill updates in place). GUI thread; the context and the services must outlive it.
class TopBarLeading final : public QWidget {
    Q_OBJECT

public:
    enum class Case { status, file, batch, nothing };

    TopBarLeading(ShellContext &context, StageServices services, QWidget *parent = nullptr);

    /// Which leading item shows for a status and a file list.
    static Case leadingCase(const std::optional<ResultStatus> &status, const QList<FileItem> &files);
    Case currentCase() const { return m_case; }

private:
    void refresh();
    QWidget *statusPill(const ResultStatus &status, QWidget *parent) const;

    ShellContext &m_context;
    StageServices m_services;
    pv::SwapHost *m_host;
    Case m_case = Case::nothing;
};
