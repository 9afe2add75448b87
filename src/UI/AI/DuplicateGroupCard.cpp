#include "UI/AI/DuplicateGroupCard.h"

#include "UI/AI/DuplicateTexts.h"
#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int thumbWidth = 104;
constexpr int thumbHeight = 78;

/// What lies over a photo: the veil of a duplicate, the border, and the keeper's check mark.
class ThumbFace final : public QWidget {
public:
    ThumbFace(bool keeper, QWidget *parent) : QWidget(parent), m_keeper(keeper)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        if (!m_keeper) {
            // Duplicates are drawn at 70 %: the window colour laid over at 30 %.
            QColor veil = palette().color(QPalette::Window);
            veil.setAlphaF(0.3);
            painter.fillPath(pv::shape::rounded(box, 6), veil);
        }
        const double width = m_keeper ? 2 : 1;
        painter.setPen(QPen(m_keeper ? Palette::accent : pv::color(this, Palette::separator), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(pv::shape::rounded(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 6));
    }

private:
    bool m_keeper;
};

} // namespace

/// One photo of the set: a click keeps it; the eye button previews it.
class DuplicateGroupCard::Thumb final : public QAbstractButton {
public:
    Thumb(ThumbnailCache &thumbnails, const FileItem &file, bool keeper, QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(keeper ? QStringLiteral("duplicateGroupCard.keeper") : QStringLiteral("duplicateGroupCard.duplicate"));
        setFixedSize(thumbWidth, thumbHeight);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("%1, %2").arg(file.displayName(), keeper ? QStringLiteral("Keep") : QStringLiteral("Duplicate")));
        pv::setPlainToolTip(this, QStringLiteral("Keep ") + file.displayName());
        auto *picture = new MediaThumbnail(thumbnails, {file.url, file.kind, 6, MediaThumbnail::ContentMode::fill, Qt::AlignCenter, 320}, this);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->setGeometry(rect());
        auto *face = new ThumbFace(keeper, this);
        face->setGeometry(rect());
        if (keeper) {
            auto *check = new pv::SymbolView(QStringLiteral("checkmark.circle.fill"), 16, {Palette::accent, Palette::accent}, this);
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            check->setGeometry(width() - 20, 4, 16, 16);
        }
    }

    QAbstractButton *addPreview(std::function<void()> onPreview)
    {
        auto *eye = new EyeButton(this);
        eye->move(4, 4);
        connect(eye, &QAbstractButton::clicked, eye, std::move(onPreview));
        return eye;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::accent, 2));
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), 6));
    }

private:
    /// The eye on a black disc at 55 %.
    class EyeButton final : public QAbstractButton {
    public:
        explicit EyeButton(QWidget *parent) : QAbstractButton(parent)
        {
            setObjectName(QStringLiteral("duplicateGroupCard.preview"));
            setFixedSize(18, 18);
            setCursor(Qt::PointingHandCursor);
            setAccessibleName(QStringLiteral("Preview"));
            pv::setPlainToolTip(this, QStringLiteral("Preview"));
            auto *eye = new pv::SymbolView(QStringLiteral("eye.fill"), 10, {Qt::white, Qt::white}, this);
            eye->setAttribute(Qt::WA_TransparentForMouseEvents);
            eye->setGeometry(4, 4, 10, 10);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(hasFocus() ? QPen(Palette::accent, 1.5) : Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    };
};

QList<FileItem> DuplicateGroupCard::items(const DuplicateFinder::Group &group, const QList<FileItem> &files)
{
    QHash<QUuid, FileItem> byId;
    for (const FileItem &file : files)
        byId.insert(file.id, file);
    QList<FileItem> members;
    for (const QUuid &id : group.fileIDs)
        if (const auto found = byId.constFind(id); found != byId.constEnd())
            members.append(*found);
    return members;
}

DuplicateGroupCard::DuplicateGroupCard(ThumbnailCache &thumbnails, const QString &title,
                                       const DuplicateFinder::Group &group, const QList<FileItem> &files,
                                       std::function<void(const QUuid &)> onChoose,
                                       std::function<void(const FileItem &)> onPreview, QWidget *parent)
    : pv::GlassFrame({pv::GlassSpec::Shape::rounded, 18, false, false}, parent)
{
    setObjectName(QStringLiteral("duplicateGroupCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    auto *name = new pv::Label(title, pv::TypeToken::bodyEmphasis, this);
    name->setObjectName(QStringLiteral("duplicateGroupCard.title"));
    heading->addWidget(name);
    heading->addStretch(1);
    auto *count = new pv::Label(DuplicateTexts::groupHeading(int(group.duplicateIDs().size())), pv::TypeToken::secondary, this);
    count->setObjectName(QStringLiteral("duplicateGroupCard.count"));
    heading->addWidget(count);
    column->addLayout(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const FileItem &file : items(group, files)) {
        const bool keeper = file.id == group.keeperID;
        auto *entry = new QWidget(strip);
        auto *stack = new QVBoxLayout(entry);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        auto *thumb = new Thumb(thumbnails, file, keeper, entry);
        connect(thumb, &QAbstractButton::clicked, this, [onChoose, id = file.id, keeper] {
            if (!keeper && onChoose)
                onChoose(id);
        });
        thumb->addPreview([onPreview, file] {
            if (onPreview)
                onPreview(file);
        });
        stack->addWidget(thumb, 0, Qt::AlignHCenter);
        auto *label = new pv::Label(keeper ? QStringLiteral("Keep") : QStringLiteral("Duplicate"), pv::TypeToken::secondary, entry);
        label->setObjectName(QStringLiteral("duplicateGroupCard.role"));
        if (keeper)
            label->setColor(pv::Dyn{Palette::accent, Palette::accent});
        stack->addWidget(label, 0, Qt::AlignHCenter);
        row->addWidget(entry);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false); // setWidget turns it on
    scroll->setFixedHeight(thumbHeight + 4 + 20 + 14);
    column->addWidget(scroll);
}
