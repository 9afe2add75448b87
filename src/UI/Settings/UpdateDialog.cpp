/*
 * Builds one of two dialogs from an update check's outcome. An available version gets optional
 * notes with Later and Download buttons; every other outcome gets the headline and OK. The buttons
 * close the dialog through their roles in the button box, and Download also opens the version's
 * page.
 */
#include "UI/Settings/UpdateDialog.h"

#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/Label.h"
#include "Platform/Desktop/Desktop.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pv::TypeToken;

UpdateDialog::UpdateDialog(const UpdateCheckResult &result, pv::Desktop &desktop, QWidget *parent)
    : QDialog(parent), m_result(result)
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Pellovane"));
    setModal(false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);

    auto *headline = settingsText(result.headline(), TypeToken::title, QStringLiteral("updateDialog.headline"), this);
    headline->setMaxLines(0);
    column->addWidget(headline);

    auto *buttons = new QDialogButtonBox(this);
    if (result.outcome == UpdateCheckResult::Outcome::available) {
        // Notes made only of whitespace count as none, so no empty box appears.
        if (!result.notes.trimmed().isEmpty()) {
            auto *notes = new QPlainTextEdit(this);
            notes->setObjectName(QStringLiteral("updateDialog.notes"));
            notes->setAccessibleName(QStringLiteral("Release notes"));
            notes->setReadOnly(true);
            // Set as plain text, so any markup in the notes shows literally instead of being
            // rendered.
            notes->setPlainText(result.notes);
            notes->setFont(pv::font(TypeToken::body));
            notes->setMinimumHeight(120);
            // The stretch of 1 gives the notes the extra height when the dialog grows.
            column->addWidget(notes, 1);
        }
        QPushButton *later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::RejectRole);
        later->setObjectName(QStringLiteral("updateDialog.later"));
        QPushButton *download = buttons->addButton(QStringLiteral("Download…"), QDialogButtonBox::AcceptRole);
        download->setObjectName(QStringLiteral("updateDialog.download"));
        download->setDefault(true);
        // Copied for the handler, because the click comes after the constructor has returned and
        // `result` is only a reference to the caller's object.
        const QUrl page = result.page;
        connect(download, &QPushButton::clicked, this, [&desktop, page] { desktop.open(page); });
    } else {
        QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("updateDialog.ok"));
        ok->setDefault(true);
    }
    // Download and OK both arrive here as accepted, Later as rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    setMinimumWidth(420);
}
