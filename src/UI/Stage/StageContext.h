#pragma once

#include "Model/FileItem.h"
#include "Model/Tool.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>

/// What a tool's stage needs of the application: the working files, whether a drag the tools can take is over
/// the window, whether any tool's batch runs, and the file actions. The application model implements it; the
/// stages only read it and call it. GUI thread; it must outlive the stages built over it.
class StageContext : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The working files, in list order.
    virtual QList<FileItem> files() const = 0;
    /// A drag the tools can take is over the window now.
    virtual bool hasAcceptableDrag() const = 0;
    /// Some tool's batch runs now (not only this stage's): the file list must then stay as it is.
    virtual bool isAnyRunActive() const = 0;

    /// Offers the Open panel; chosen files are added to the list.
    virtual void presentOpenPanel() = 0;
    virtual void clearFiles() = 0;
    virtual void removeFiles(const QList<QUuid> &ids) = 0;
    /// Selects `tool` and makes `file` its only working file.
    virtual void keepGoing(const Tool &tool, const QUrl &file) = 0;

Q_SIGNALS:
    void filesChanged();
    void dragChanged();
    void runActivityChanged();
};
