/*
 * Turns a file panel request into a QFileDialog and passes the chosen URLs to a callback, without
 * blocking the caller. The function made by presenter() creates a new dialog for each request,
 * lets configure() set it up and then opens it; configure() in turn asks supportedFilter() for the
 * first name filter. The guarded parent pointer is all that one call shares with the next.
 */
#include "UI/Shell/FileDialogPanels.h"

#include <QFileDialog>
#include <QMimeDatabase>
#include <QPointer>
#include <QSet>

namespace FileDialogPanels {

QString supportedFilter(const QStringList &mimeTypes)
{
    const QMimeDatabase database;
    QStringList patterns;
    QSet<QString> seen;
    // The set answers the duplicate test while the list keeps the order of first appearance.
    // "*.jpg" yields "*.jpg *.JPG"; a pattern without letters to raise is added once.
    const auto add = [&](const QString &pattern) {
        if (!seen.contains(pattern)) {
            seen.insert(pattern);
            patterns.append(pattern);
        }
    };
    for (const QString &name : mimeTypes) {
        const QMimeType type = database.mimeTypeForName(name);
        if (!type.isValid())
            continue;
        for (const QString &pattern : type.globPatterns()) {
            add(pattern);
            add(pattern.toUpper());
        }
    }
    if (patterns.isEmpty())
        return {};
    return QStringLiteral("Supported files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

void configure(QFileDialog &dialog, const FilePanelRequest &request)
{
    dialog.setWindowTitle(request.message);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (request.mode == FilePanelRequest::Mode::folders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return;
    }
    dialog.setFileMode(request.singleSelection ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    QStringList filters;
    const QString supported = supportedFilter(request.mimeTypes);
    // The dialog starts on the first filter in the list, so the supported types must come before
    // "All files (*)".
    if (!supported.isEmpty())
        filters.append(supported);
    filters.append(QStringLiteral("All files (*)"));
    dialog.setNameFilters(filters);
}

FilePanelPresenter presenter(QWidget *parent)
{
    // QPointer turns null when the parent is destroyed, so a later request opens a dialog without
    // a parent instead of using a dangling pointer.
    return [parent = QPointer<QWidget>(parent)](const FilePanelRequest &request, FilePanelChosen chosen) {
        // Window-modal and shown with open(): the event loop goes on while the user chooses (no nested loop),
        // and the dialog deletes itself once closed.
        auto *dialog = new QFileDialog(parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        configure(*dialog, request);
        QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, chosen = std::move(chosen)] {
            const QList<QUrl> urls = dialog->selectedUrls();
            if (!urls.isEmpty())
                chosen(urls);
        });
        dialog->open();
    };
}

} // namespace FileDialogPanels
