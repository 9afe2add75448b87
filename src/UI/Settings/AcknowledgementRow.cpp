/*
 * Shows one acknowledgement with its links, an optional notice and a licence text that folds out.
 * The constructor builds all the widgets, the licence box included, and ends with
 * setShowsLicense(false), which gives the row its folded state. The licence is read in the
 * background the first time the row is opened, and later toggles only show or hide the box. The
 * chevron is a coloured pixmap, so it is redrawn when the state or the palette changes.
 */
#include "UI/Settings/AcknowledgementRow.h"

#include "UI/Settings/LinkButton.h"
#include "UI/Settings/SelectableText.h"
#include "UI/Settings/SettingsForm.h"

#include "App/Background/BackgroundWork.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Symbols.h"
#include "Platform/Desktop/Desktop.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

constexpr int kLicenseHeight = 220;
constexpr double kLicenseFontPx = 10;

QFont licenseFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Converts pixels to points for the primary screen: at 96 dpi, 10 * 72 / 96 = 7.5 points, and
    // at 120 dpi 6 points, both 10 pixels high. With no screen, 96 dpi is assumed.
    mono.setPointSizeF(kLicenseFontPx * 72.0 / dpi);
    return mono;
}

} // namespace

QString AcknowledgementRow::missingLicenseText()
{
    return QStringLiteral("The license text is included in the app's Licenses folder.");
}

QString AcknowledgementRow::downloadTitle(const Acknowledgement &entry)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name would be left
    // as it is.
    return QStringLiteral("Download the %1 %2 source code").arg(entry.name, entry.version.value_or(QString()));
}

// Both parameters are moved into members first, so the body reads m_entry and not the emptied
// entry.
AcknowledgementRow::AcknowledgementRow(Acknowledgement entry, QStringList licenseFolders, pv::Desktop &desktop,
                                       QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_licenseFolders(std::move(licenseFolders))
{
    setObjectName(QStringLiteral("acknowledgementRow"));
    setAccessibleName(m_entry.name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    column->addLayout(header);
    // Name, version and licence are aligned at the bottom, so texts of different heights share a
    // lower edge. The stretch further on pushes the licence to the right.
    header->addWidget(settingsText(m_entry.name, TypeToken::bodyEmphasis, QStringLiteral("acknowledgementRow.name"), this),
                      0, Qt::AlignBottom);
    if (m_entry.version)
        header->addWidget(settingsText(*m_entry.version, TypeToken::secondary,
                                       QStringLiteral("acknowledgementRow.version"), this),
                          0, Qt::AlignBottom);
    header->addStretch();
    header->addSpacing(8);
    header->addWidget(settingsText(m_entry.license, TypeToken::secondary, QStringLiteral("acknowledgementRow.license"),
                                   this),
                      0, Qt::AlignBottom);

    column->addWidget(settingsNote(m_entry.purpose, QStringLiteral("acknowledgementRow.purpose"), this));

    const auto addLink = [this, column, &desktop](const QString &title, const QUrl &target, const QString &name) {
        auto *link = new LinkButton(title, TypeToken::secondary, this);
        link->setObjectName(name);
        link->setToolTip(target.toString());
        // The target is copied, since the click comes long after the reference has ended. The
        // desktop is held by reference and has to outlive the row.
        connect(link, &LinkButton::clicked, this, [&desktop, target] { desktop.open(target); });
        column->addWidget(link, 0, Qt::AlignLeft);
    };
    addLink(m_entry.homepage.toString(), m_entry.homepage, QStringLiteral("acknowledgementRow.homepage"));
    // An entry without a source URL gets no second link. The tooltip matters most here, as the
    // title does not show the address.
    if (m_entry.sourceURL)
        addLink(downloadTitle(m_entry), *m_entry.sourceURL, QStringLiteral("acknowledgementRow.source"));

    if (m_entry.notice) {
        auto *notice = new SelectableText(*m_entry.notice, TypeToken::secondary, std::nullopt, this);
        notice->setObjectName(QStringLiteral("acknowledgementRow.notice"));
        notice->setContentsMargins(0, 4, 0, 0);
        column->addWidget(notice);
    }

    auto *disclosure = new QToolButton(this);
    disclosure->setObjectName(QStringLiteral("acknowledgementRow.disclosure"));
    disclosure->setText(QStringLiteral("License text"));
    disclosure->setAccessibleName(QStringLiteral("License text"));
    disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure->setAutoRaise(true);
    disclosure->setFont(pv::font(TypeToken::secondary));
    // refreshDisclosure() works through this member, so it has to be set before the first
    // setShowsLicense().
    m_disclosure = disclosure;
    column->addWidget(disclosure, 0, Qt::AlignLeft);

    m_license = new QPlainTextEdit(this);
    m_license->setObjectName(QStringLiteral("acknowledgementRow.licenseText"));
    m_license->setAccessibleName(QStringLiteral("License text of ") + m_entry.name);
    m_license->setReadOnly(true);
    m_license->setFont(licenseFont());
    // The height does not follow the text; a longer licence scrolls inside the box.
    m_license->setFixedHeight(kLicenseHeight);
    m_license->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Text can be selected with the mouse and the keyboard, for copying, but not edited.
    m_license->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_license);

    connect(disclosure, &QToolButton::clicked, this, [this] { setShowsLicense(!m_showsLicense); });
    // Needs both the disclosure button and the licence box to exist. It draws the first chevron
    // and hides the box, and starts no reading.
    setShowsLicense(false);
}

// Does not return early when the state is unchanged, because the constructor's call passes the
// value the row may already have and still needs its effects.
void AcknowledgementRow::setShowsLicense(bool shown)
{
    m_showsLicense = shown;
    refreshDisclosure();
    m_license->setVisible(shown);
    // The box is shown before its text is there and stays empty until the reading is done.
    if (shown)
        loadLicense();
}

void AcknowledgementRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The icon's colour was fixed when its pixmap was drawn, so a switch between light and dark
    // needs a new one.
    if (event->type() == QEvent::PaletteChange)
        refreshDisclosure();
}

void AcknowledgementRow::refreshDisclosure()
{
    constexpr int side = 12;
    const QString chevron = m_showsLicense ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    m_disclosure->setIcon(pv::symbolPixmap(chevron, side, pv::color(this, Palette::fg), devicePixelRatioF()));
    m_disclosure->setIconSize(QSize(side, side));
    // The accessible name stays "License text" in both states; the description is what tells a
    // screen reader whether the text is open.
    m_disclosure->setAccessibleDescription(m_showsLicense ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

void AcknowledgementRow::loadLicense()
{
    if (m_loadStarted)
        return;
    // Set when the reading starts, not when it ends, so closing and reopening the row meanwhile
    // does not start a second one. It is not reset afterwards.
    m_loadStarted = true;
    // A row closed while its licence waits to be read never reads it, and one closed mid-read drops the text.
    auto *reading = new BackgroundWork(BackgroundWork::Lane::io, this);
    // The first function runs in the background and gets its own copies of the entry and the
    // folders, so it touches nothing of the row. The second receives the text and may use the
    // widgets.
    reading->run<QString>(
        [entry = m_entry, folders = m_licenseFolders](const CancelToken &token) {
            // Checked before the files are looked for, so cancelled work stops here without
            // reading. If no licence text is found, the fallback sentence is shown in its place.
            token.throwIfCancelled();
            return entry.licenseText(folders).value_or(missingLicenseText());
        },
        [this](QString text) { m_license->setPlainText(text); });
}
