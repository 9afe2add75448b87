#pragma once

#include "App/Acknowledgements.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QPlainTextEdit;

namespace pv {
class Desktop;
}

/// One credit of the acknowledgements: name, version and licence, what it is used for, its home page, the
/// download of its source and its notice where it has them, and its licence text behind a disclosure that
/// starts folded. The licence file is read off the GUI thread the first time the disclosure opens. GUI
/// thread; `desktop` must outlive the row.
class AcknowledgementRow final : public QWidget {
    Q_OBJECT

public:
    /// "The license text is included in the app's Licenses folder."
    static QString missingLicenseText();
    /// "Download the <name> <version> source code" ("Download the <name>  source code" without a version).
    static QString downloadTitle(const Acknowledgement &entry);

    AcknowledgementRow(Acknowledgement entry, QStringList licenseFolders, pv::Desktop &desktop,
                       QWidget *parent = nullptr);

    bool showsLicense() const { return m_showsLicense; }
    void setShowsLicense(bool shown);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshDisclosure();
    void loadLicense();

    Acknowledgement m_entry;
    QStringList m_licenseFolders;
    bool m_showsLicense = false;
    bool m_loadStarted = false;
    QAbstractButton *m_disclosure = nullptr;
    QPlainTextEdit *m_license = nullptr;
};
