#pragma once

#include "Model/FileKind.h"
#include "Platform/Core/CancelToken.h"

#include <QList>
#include <QUrl>

#include <set>

/// Collects the files of a folder tree that a tool can take.
namespace FolderScan {

/// Walks `folder` depth first and keeps at most `limit` regular files whose kind is in `kinds`, then sorts
/// them by full path in plain code-unit order (case-sensitive, not locale-aware, no numeric ordering).
/// Hidden entries (names starting with ".") are skipped and symbolic links are neither listed nor entered;
/// the folder itself may be reached through a link. The walk stops once `limit` files are kept, so a huge
/// tree is not walked to its end. Never fails: unreadable entries are passed over, and a folder that cannot
/// be read gives an empty list. Throws `Cancelled` when `cancel` fires. Blocking (it reads the file system for
/// every entry and sniffs every file): run it on a worker thread.
QList<QUrl> files(const QUrl &folder, const std::set<FileKind> &kinds, int limit,
                  const CancelToken &cancel = CancelToken::none());

} // namespace FolderScan
