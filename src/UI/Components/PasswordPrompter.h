#pragma once

#include "Util/PdfUnlockPrompt.h"

#include <QPointer>
#include <QWidget>

/// The application's PDF password prompt: a window-modal `PasswordPromptDialog` per question and a warning
/// box for the final wrong password, over `parent` (may be null). Neither blocks: each is opened, and its
/// callback runs once when the user closes it (the window then deletes itself), or as Cancel when the
/// window goes away unanswered with `parent`. GUI thread.
class PasswordPrompter final : public PdfUnlockPrompt {
public:
    explicit PasswordPrompter(QWidget *parent = nullptr);

    void promptPassword(const QUrl &file, bool wasWrong, Answer answer) override;
    void announceWrongPassword(const QUrl &file, std::function<void()> dismissed) override;

private:
    QPointer<QWidget> m_parent;
};
