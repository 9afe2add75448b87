#pragma once

#include <QString>
#include <QWidget>

class AppModel;
class JobStrip;
class PdfPasswordModel;
class StripContext;

/// The password tool's strip: Lock or Unlock, the new password typed twice while locking (the group's label
/// turns to "The passwords don't match" while the confirmation differs), what the outputs will be, and
/// "Lock" or "Unlock" with the PDF count from two PDFs on. No options panel.
///
/// The typed passwords live only in this strip (both row variants show the same text) and go only to the
/// model's start; the strip is deleted when another tool is shown, and the text with it. GUI thread.
class PdfPasswordStrip final : public QWidget {
    Q_OBJECT

public:
    PdfPasswordStrip(StripContext &context, AppModel &app, PdfPasswordModel &password, QWidget *parent = nullptr);
    ~PdfPasswordStrip() override;

    JobStrip *jobStrip() const { return m_strip; }

private:
    void type(const QString &newPassword, const QString &confirm);
    void refresh();
    void start();
    QWidget *passwordGroup(QWidget *parent);

    AppModel &m_app;
    PdfPasswordModel &m_password;
    QString m_newPassword;
    QString m_confirm;
    JobStrip *m_strip = nullptr;
};
