/*
 * Builds the static About page: a centred column with the mark, the texts and one button. The mark
 * is a small widget that registers its artwork resource before loading it and draws it as vectors.
 * The page does not open the acknowledgements itself but calls the function it was given.
 */
#include "UI/Settings/AboutView.h"

#include "UI/Settings/Divider.h"
#include "UI/Settings/SettingsForm.h"

#include "DesignSystem/Kit/Label.h"

#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

using pv::TypeToken;

// Resources of a static library are registered by hand, once, outside any namespace.
static void registerAppMarkResource()
{
    // Without this call the linker may drop the static library's resource data, and paths under
    // ":/appmark" would not be found.
    Q_INIT_RESOURCE(appmark);
}

namespace {

constexpr int kMarkSize = 64;

/// The application's mark, drawn from its vector artwork at any pixel ratio. Decoration only.
class AppMark final : public QWidget {
public:
    // The renderer loads its file while it is being initialised, so artwork() has to register the
    // resource before it returns the path.
    explicit AppMark(QWidget *parent) : QWidget(parent), m_renderer(artwork())
    {
        setFixedSize(kMarkSize, kMarkSize);
        setAccessibleName(QString());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The target is in logical units: at a pixel ratio of 2 the 64 by 64 square is drawn from
        // the vectors on 128 by 128 device pixels, with no bitmap to scale up.
        m_renderer.render(&painter, QRectF(rect()));
    }

private:
    static QString artwork()
    {
        // The comma expression runs the registration and yields true. As a function-local static
        // it is evaluated once, however many marks are made.
        static const bool registered = (registerAppMarkResource(), true);
        Q_UNUSED(registered);
        return QStringLiteral(":/appmark/AppMark.svg");
    }

    QSvgRenderer m_renderer;
};

} // namespace

AboutView::AboutView(const QString &version, std::function<void()> onShowAcknowledgements, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    // This stretch and the one at the end share the spare height equally, which centres the
    // content vertically.
    column->addStretch();

    // The label is added without a layout alignment, so it gets the column's full width and the
    // text is centred inside it. Wrapped lines are centred too.
    const auto centred = [this, column](pv::Label *label) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(label);
    };
    column->addWidget(new AppMark(this), 0, Qt::AlignHCenter);
    centred(settingsText(QStringLiteral("Pellovane"), TypeToken::title, QStringLiteral("aboutView.name"), this));
    centred(settingsText(version, TypeToken::secondary, QStringLiteral("aboutView.version"), this));
    centred(settingsText(QString::fromUtf8("Compress, convert and edit — offline, on your computer."),
                         TypeToken::secondary, QStringLiteral("aboutView.tagline"), this));
    column->addSpacing(8);
    column->addWidget(new Divider(this));
    column->addSpacing(8);
    auto *credits = settingsNote(QStringLiteral("Built with open-source software: FFmpeg, Qt, poppler, whisper.cpp, "
                                                "llama.cpp, LAME and more."),
                                 QStringLiteral("aboutView.credits"), this);
    centred(credits);

    auto *acknowledgements = new QPushButton(QStringLiteral("Acknowledgements…"), this);
    acknowledgements->setObjectName(QStringLiteral("aboutView.acknowledgements"));
    // In a dialog an auto-default button can be pressed by Enter while the focus is elsewhere.
    acknowledgements->setAutoDefault(false);
    // The callback is moved into the connection and lives as long as that does. An empty one makes
    // the button do nothing.
    connect(acknowledgements, &QPushButton::clicked, this, [show = std::move(onShowAcknowledgements)] {
        if (show)
            show();
    });
    column->addWidget(acknowledgements, 0, Qt::AlignHCenter);
    column->addStretch();
}
