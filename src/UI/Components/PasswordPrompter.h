#pragma once

#include "Util/PdfUnlockPrompt.h"

#include <QPointer>
#include <QWidget>

/// The application's PDF password prompt: a modal `PasswordPromptDialog` per question and a warning box for
/// the final wrong password, over `parent` (may be null). GUI thread.
class PasswordPrompter final : public PdfUnlockPrompt {
public:
    explicit PasswordPrompter(QWidget *parent = nullptr);

    std::optional<QString> promptPassword(const QUrl &file, bool wasWrong) override;
    void announceWrongPassword(const QUrl &file) override;

private:
    QPointer<QWidget> m_parent;
};
