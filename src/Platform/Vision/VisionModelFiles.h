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

    /// The two BlazeFace face models, each the first readable file of its name in the folders.
    struct FaceModels {
        QString nearModel; ///< "face_detection_front_128x128_barracuda.onnx": faces close to the camera
        QString farModel;  ///< "face_detection_back_256x256_barracuda.onnx": faces farther away
    };
    /// Both face models, or nothing when either is missing. Looks at the disk on every call.
    std::optional<FaceModels> faceModels() const;

    bool operator==(const VisionModelFiles &) const = default;

private:
    std::optional<QString> firstReadable(const QString &name) const;

    QStringList m_folders;
};
