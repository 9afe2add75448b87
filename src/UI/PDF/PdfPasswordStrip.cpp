/*
 * Builds the password tool's strip and keeps its controls in step with the tool model and the two
 * typed strings. Edits in a field go through type(), which stores them and copies them to the
 * other fields before refresh() updates the button, the labels and the visibility. Mode changes go
 * into the model's options instead, and the followers set up here bring them back to the controls.
 * start() hands the files and, when locking, the new password to the model. The strings are held
 * by the strip rather than by the fields, so a rebuilt row can be filled again.
 */
#include "UI/PDF/PdfPasswordStrip.h"

#include "UI/PDF/PasswordField.h"
#include "UI/PDF/PdfTexts.h"
#include "UI/Strips/CompactHidden.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/JobStrip.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfPasswordModel.h"
#include "DesignSystem/Kit/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The mode is read from the model each time, so no copy of it in the strip can go stale.
bool removing(const PdfPasswordModel &password)
{
    return password.options().mode == PdfPasswordMode::remove;
}

// Depends on the mode alone: the figure reads the same whatever has been typed and however many
// files are listed.
FigureText resultOf(const PdfPasswordModel &password)
{
    if (removing(password))
        return {QStringLiteral("Unlocked"), QStringLiteral("You'll type the current password")};
    return {QStringLiteral("Locked"), QStringLiteral("Opens only with the password")};
}

QWidget *modeGroup(AppModel &app, PdfPasswordModel &password, QWidget *parent)
{
    // The builder captures the models by reference and its connections keep using them, so both
    // must outlive the group.
    return new StripGroup(QStringLiteral("Password"), [&app, &password](QWidget *p) -> QWidget * {
        auto *modes = new GlassSegmented({{QStringLiteral("add"), QStringLiteral("Lock"), {}},
                                          {QStringLiteral("remove"), QStringLiteral("Unlock"), {}}},
                                         PdfPasswordModes::toString(password.options().mode), p);
        modes->setObjectName(QStringLiteral("pdfPasswordStrip.mode"));
        modes->setAccessibleName(QStringLiteral("Password"));
        QObject::connect(modes, &pv::Segmented::selected, modes, [&password](const QString &id) {
            // Changes a copy of the current options and writes it back whole, which leaves the
            // other options as they were. An id that fromString does not know falls back to
            // locking.
            PdfPasswordOptions options = password.options();
            options.mode = PdfPasswordModes::fromString(id).value_or(PdfPasswordMode::add);
            password.setOptions(options);
        });
        // Brings the control back in line when the mode changes by a route other than a click on
        // it.
        VideoParts::follow(modes, app, password, [modes, &password] {
            modes->setSelection(PdfPasswordModes::toString(password.options().mode));
        });
        return modes;
    }, parent);
}

QWidget *resultFigure(AppModel &app, PdfPasswordModel &password, QWidget *parent)
{
    return new CompactHidden([&app, &password](QWidget *holder) -> QWidget * {
        // Gives the figure its first text directly, so it is right from the moment it is built;
        // the follower below replaces it later.
        const FigureText first = resultOf(password);
        auto *figure = new StripFigure(QStringLiteral("Result"), first.value, first.caption, holder);
        figure->setObjectName(QStringLiteral("pdfPasswordStrip.result"));
        VideoParts::follow(figure, app, password, [figure, &password] {
            const FigureText now = resultOf(password);
            figure->setValue(now.value, now.caption);
        });
        return figure;
    }, parent);
}

} // namespace

PdfPasswordStrip::PdfPasswordStrip(StripContext &context, AppModel &app, PdfPasswordModel &password, QWidget *parent)
    : QWidget(parent), m_app(app), m_password(password)
{
    setObjectName(QStringLiteral("pdfPasswordStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    JobStrip::Spec spec;
    spec.start = [this] { start(); };
    spec.cancel = [&password] { password.cancel(); };
    // Runs whenever the strip needs a leading row, so it may run more than once. passwordGroup()
    // reads only the typed strings and the mode, not m_strip, which is still null until the
    // constructor call below returns.
    spec.leading = [this, &app, &password](QWidget *parent) -> QWidget * {
        auto *row = new QWidget(parent);
        auto *items = new QHBoxLayout(row);
        items->setContentsMargins(0, 0, 0, 0);
        items->setSpacing(16);
        items->addWidget(modeGroup(app, password, row));
        items->addWidget(passwordGroup(row));
        return row;
    };
    spec.result = [&app, &password](QWidget *parent) { return resultFigure(app, password, parent); };
    m_strip = new JobStrip(context, password.runner(), std::move(spec), this);
    layout->addWidget(m_strip);
    // Comes after m_strip is set, because refresh() uses that pointer without a check.
    VideoParts::follow(this, app, password, [this] { refresh(); });
}

PdfPasswordStrip::~PdfPasswordStrip()
{
    // Overwrite what was typed before the memory goes back.
    m_newPassword.fill(QChar(0));
    m_confirm.fill(QChar(0));
}

// Builds one pair of fields filled from the stored strings. The object names matter: type() tells
// the two fields apart by theirs, and refresh() finds the groups by the name set below.
QWidget *PdfPasswordStrip::passwordGroup(QWidget *parent)
{
    auto *group = new StripGroup(QStringLiteral("New password"), [this](QWidget *p) -> QWidget * {
        auto *fields = new QWidget(p);
        auto *row = new QHBoxLayout(fields);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto *newField = new PasswordField(QStringLiteral("Password"), QStringLiteral("pdfPasswordStrip.new"), fields);
        auto *confirmField = new PasswordField(QStringLiteral("Confirm"), QStringLiteral("pdfPasswordStrip.confirm"), fields);
        newField->setText(m_newPassword);
        confirmField->setText(m_confirm);
        row->addWidget(newField);
        row->addWidget(confirmField);
        // textEdited fires for typing but not for setText(), so the copying in type() does not
        // call back into it. Each field passes its own new text together with the stored value of
        // the other.
        connect(newField, &QLineEdit::textEdited, this, [this](const QString &text) { type(text, m_confirm); });
        connect(confirmField, &QLineEdit::textEdited, this, [this](const QString &text) { type(m_newPassword, text); });
        return fields;
    }, parent);
    group->setObjectName(QStringLiteral("pdfPasswordStrip.passwords"));
    // A face built again (after a run) starts as the strip stands now.
    group->setVisible(!removing(m_password));
    // Sets the warning here as well, since a refresh() that ran earlier could not reach a group
    // that did not exist yet.
    if (PdfTexts::passwordMismatch(m_newPassword, m_confirm))
        group->setLabel(QStringLiteral("The passwords don't match"));
    return group;
}

// Takes both strings at once, then brings every field under the strip up to date before the button
// and labels are worked out.
void PdfPasswordStrip::type(const QString &newPassword, const QString &confirm)
{
    m_newPassword = newPassword;
    m_confirm = confirm;
    // The full and the compact row each hold a pair of fields: both show what was typed in either.
    for (PasswordField *field : findChildren<PasswordField *>()) {
        // Any field not named as the new one is treated as the confirmation, so a third kind of
        // PasswordField in this strip would need its own case.
        const QString &text = field->objectName() == QLatin1String("pdfPasswordStrip.new") ? m_newPassword : m_confirm;
        // The field being typed in already holds the text and is skipped; setting it again would
        // move its cursor to the end.
        if (field->text() != text)
            field->setText(text);
    }
    refresh();
}

// Works everything out afresh from the files, the mode and the typed strings, so it can be called
// after any change and as often as needed.
void PdfPasswordStrip::refresh()
{
    const bool remove = removing(m_password);
    m_strip->setMain(PdfTexts::pdfTitle(m_app.files(), remove ? QStringLiteral("Unlock") : QStringLiteral("Lock")),
                     PdfTexts::passwordCanRun(!m_app.files().isEmpty(), m_password.options().mode, m_newPassword, m_confirm));
    m_strip->setWorkingDetail(remove ? QStringLiteral("Removing the password") : QStringLiteral("Adding the password"));
    const QString label = PdfTexts::passwordMismatch(m_newPassword, m_confirm) ? QStringLiteral("The passwords don't match")
                                                                                : QStringLiteral("New password");
    // Goes through all groups of that name, because the full and the compact row each have their
    // own.
    for (StripGroup *group : findChildren<StripGroup *>(QStringLiteral("pdfPasswordStrip.passwords"))) {
        group->setVisible(!remove);
        group->setLabel(label);
    }
}

void PdfPasswordStrip::start()
{
    // Applies the same test that enables the main button, so a start arriving by another way or
    // after the files changed does nothing.
    if (!PdfTexts::passwordCanRun(!m_app.files().isEmpty(), m_password.options().mode, m_newPassword, m_confirm))
        return;
    const bool remove = removing(m_password);
    // Unlocking sends no password, even if one was typed before the mode was switched.
    m_password.start(m_app.files(), remove ? std::nullopt : std::optional<QString>(m_newPassword));
}
