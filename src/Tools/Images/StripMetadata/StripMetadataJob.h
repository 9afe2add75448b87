#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Images/StripMetadata/StripMetadataOptions.h"

/// Writes a copy of one picture without its location or without any metadata (tool "image.stripMetadata").
/// Light.
class StripMetadataJob : public BasicJob {
public:
    /// `programs` says where the WebP helper program that writes a WebP source is found.
    StripMetadataJob(FileItem source, StripMetadataOptions options, HelperPrograms programs,
                     QUuid id = QUuid::createUuid());

    const StripMetadataOptions &options() const { return m_options; }

    /// The source's file name, unchanged: the results folder makes it unique.
    static QString outputName(const FileItem &source);

    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    StripMetadataOptions m_options;
    HelperPrograms m_programs;
};
