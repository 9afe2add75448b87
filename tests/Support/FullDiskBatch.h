#pragma once

#include "Engine/Job.h"

#include <QString>

#include <functional>
#include <ostream>

class FullFileSystem;

/// One row of a full-disk table: a tool's job for a source file.
struct FullDiskTool {
    const char *name;
    std::function<JobPtr(const FileItem &source)> job;
    friend void PrintTo(const FullDiskTool &tool, std::ostream *os) { *os << tool.name; }
};

/// Runs jobs as the application does (a batch of a JobRunner, filing into a results folder) with the results
/// folder on a full file system, and checks what the user is told.
namespace FullDiskBatch {

/// "Pellovane couldn't save into Downloads › Pellovane: the disk is full.": what filing an output into a full
/// results folder says, and so what a job's own write into it must say.
QString diskFullSentence();

/// The end state of `job`, run as the only job of a batch whose results folder is `disk`'s.
JobState run(const FullFileSystem &disk, const JobPtr &job);

/// Adds a test failure unless `state` failed with `diskFullSentence()`, keeping the system's own words in its
/// detail, and nothing was left in the results folder (no output, no staging folder).
void expectTheDiskIsFull(const JobState &state, const FullFileSystem &disk);

} // namespace FullDiskBatch
