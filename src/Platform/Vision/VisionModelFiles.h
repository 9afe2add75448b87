#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Where the vision model files are found: the application's "models" folder beside the executable; a test
/// or a packager may name other folders. A plain value, copied into the jobs that need a model; const
/// members are safe from any thread.
class VisionModelFiles {
public:
    /// The application's "models" folder (when a QCoreApplication exists).
    VisionModelFiles();
    /// Looks in `folders`, in order, instead.
    explicit VisionModelFiles(QStringList folders);

    const QStringList &folders() const { return m_folders; }

    /// The ISNet background model ("isnet-medium-fp16.onnx"): the first readable file of that name in the
    /// folders, else nothing. Looks at the disk on every call.
    std::optional<QString> backgroundModel() const;

    bool operator==(const VisionModelFiles &) const = default;

private:
    QStringList m_folders;
};
