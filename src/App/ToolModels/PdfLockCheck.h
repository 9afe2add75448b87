#pragma once

#include "App/Background/BackgroundWork.h"
#include "Model/FileItem.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PdfUnlockPrompt;

/// One file of a PDF batch that passed the lock check, with the password that unlocked it (nothing when it
/// was not locked or could not be opened at all: its job then reports that failure itself).
struct UnlockedFile {
    FileItem file;
    std::optional<QString> password;
};

/// The step every PDF tool takes before it builds its jobs: the files are opened on the look-up pool to see
/// which are locked, then only the locked ones are offered to the prompt on the GUI thread, one after the
/// other in file order (each password tried on the pool too), and the files that may go on reach `finished`. A locked file the user does not unlock
/// (cancelled, three wrong passwords, or no prompt installed) is left out without a word. Passwords are held
/// in memory only until `finished` has them.
///
/// GUI thread. The prompt is not owned and must outlive the check.
class PdfLockCheck final : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void(QList<UnlockedFile>)>;

    explicit PdfLockCheck(QObject *parent = nullptr);

    /// True from `run` until its `finished` was called.
    bool isPreparing() const { return m_isPreparing; }

    /// Checks `files` and hands the ones to process, in file order, to `finished` on the GUI thread. Returns
    /// false and does nothing while an earlier check is still preparing. Always answers later, never from
    /// within `run`. Should the look-up itself fail (it is logged), `finished` is not called.
    bool run(QList<FileItem> files, PdfUnlockPrompt *prompt, Finished finished);

Q_SIGNALS:
    void isPreparingChanged();

private:
    struct Pending;

    void askNext(const std::shared_ptr<Pending> &pending);
    void finish(const std::shared_ptr<Pending> &pending);
    void setPreparing(bool preparing);

    BackgroundWork m_work{BackgroundWork::Lane::light};
    bool m_isPreparing = false;
};
