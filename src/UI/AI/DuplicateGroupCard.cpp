/*
 * Shows one duplicate set as live buttons and reports what the user does through the callbacks in
 * its actions. Setting a set fills the heading, rebuilds the photo entries only when the members
 * differ, then assigns the roles and lays out the parts. A click changes nothing here: it calls
 * out with the set's and the photo's identifiers, and the new keeper shows once the set is given
 * again. Focus moves along one list of controls, which also defines the order that the sets list
 * relies on.
 */
#include "UI/AI/DuplicateGroupCard.h"

#include "UI/AI/DuplicateSetLook.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>

namespace {

/// What lies over a photo: the veil, the border, the check mark, and the focus ring of its button.
class ThumbFace final : public QWidget {
public:
    // Mouse events pass through to the photo button underneath, which would otherwise get no
    // clicks.
    explicit ThumbFace(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setKeeper(bool keeper)
    {
        m_keeper = keeper;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DuplicateSetLook::paintFace(painter, this, rect(), m_keeper);
        // Over the photo, where the button's own paint would be hidden.
        if (parentWidget()->hasFocus())
            DuplicateSetLook::paintFocus(painter, rect());
    }

private:
    bool m_keeper = false;
};

} // namespace

/// One photo of the set: a click keeps it.
class DuplicateGroupCard::Thumb final : public QAbstractButton {
public:
    // The picture is made before the face, in the order the fields are declared, so the face is
    // stacked above it. Both let the mouse through, which leaves the button itself to take the
    // click. The eye is added later as a further child and so lies on top of both.
    Thumb(ThumbnailCache &thumbnails, const FileItem &file, QWidget *parent)
        : QAbstractButton(parent),
          m_file(file),
          m_picture(new MediaThumbnail(thumbnails,
                                       {file.url, file.kind, double(DuplicateSetLook::thumbRadius),
                                        MediaThumbnail::ContentMode::fill, Qt::AlignCenter, DuplicateSetLook::thumbnailSize},
                                       this)),
          m_face(new ThumbFace(this))
    {
        setFixedSize(DuplicateSetLook::thumbWidth, DuplicateSetLook::thumbHeight);
        setCursor(Qt::PointingHandCursor);
        pv::setPlainToolTip(this, QStringLiteral("Keep ") + file.displayName());
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->setGeometry(rect());
        m_face->setGeometry(rect());
    }

    const FileItem &file() const { return m_file; }

    // The object name and the accessible name change with the role as well as the look, so a new
    // keeper needs no new button.
    void setKeeper(bool keeper)
    {
        setObjectName(keeper ? QStringLiteral("duplicateGroupCard.keeper") : QStringLiteral("duplicateGroupCard.duplicate"));
        setAccessibleName(QStringLiteral("%1, %2").arg(m_file.displayName(), DuplicateSetLook::roleText(keeper)));
        m_face->setKeeper(keeper);
    }

protected:
    void paintEvent(QPaintEvent *) override {} // the picture and its face are children
    void focusInEvent(QFocusEvent *event) override
    {
        // The face paints the focus ring for this button, so it has to be repainted whenever the
        // focus comes or goes.
        QAbstractButton::focusInEvent(event);
        m_face->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusOutEvent(event);
        m_face->update();
    }

private:
    FileItem m_file;
    MediaThumbnail *m_picture;
    ThumbFace *m_face;
};

/// The eye over a photo: a click previews it.
class DuplicateGroupCard::Eye final : public QAbstractButton {
public:
    explicit Eye(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("duplicateGroupCard.preview"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Preview"));
        pv::setPlainToolTip(this, QStringLiteral("Preview"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DuplicateSetLook::paintEye(painter, rect(), hasFocus());
    }
};

DuplicateGroupCard::DuplicateGroupCard(ThumbnailCache &thumbnails, Actions actions, QWidget *parent)
    : QWidget(parent),
      m_thumbnails(thumbnails),
      m_actions(std::move(actions)),
      m_title(new pv::Label({}, pv::TypeToken::bodyEmphasis, this)),
      m_count(new pv::Label({}, pv::TypeToken::secondary, this)),
      m_scroll(new QScrollArea(this)),
      m_strip(new QWidget)
{
    setObjectName(QStringLiteral("duplicateGroupCard"));
    m_title->setObjectName(QStringLiteral("duplicateGroupCard.title"));
    m_count->setObjectName(QStringLiteral("duplicateGroupCard.count"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The strip grows with the viewport but never gets narrower than the minimum width set in
    // rebuildEntries; when that is wider than the viewport, the horizontal scroll bar appears.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_strip);
    m_strip->setAutoFillBackground(false); // setWidget turns it on
}

DuplicateGroupCard::~DuplicateGroupCard() = default;

void DuplicateGroupCard::setSet(const QString &title, const DuplicateSetsModel::Set &set)
{
    // Compared before m_set is overwritten. With only the keeper changed, the existing buttons
    // stay and keep the focus; the check for no entries makes sure the first set is built.
    const bool sameMembers = set.id == m_set.id && set.members == m_set.members && !m_entries.isEmpty();
    m_set = set;
    m_title->setText(title);
    m_count->setText(DuplicateTexts::groupHeading(set.duplicateCount));
    if (!sameMembers)
        rebuildEntries();
    // Runs on both paths, since new entries have neither a role nor a position yet and kept ones
    // may have a new keeper.
    showRoles();
    place();
}

void DuplicateGroupCard::rebuildEntries()
{
    // Not deleted at once: a click on one of them may still be on the stack.
    for (const Entry &entry : std::as_const(m_entries)) {
        // Hidden at once, because the deletion waits for the event loop and the old photos would
        // show among the new ones until then. The eye is a child of its photo and goes with it.
        entry.thumb->hide();
        entry.thumb->deleteLater();
        entry.role->hide();
        entry.role->deleteLater();
    }
    m_entries.clear();
    for (const FileItem &file : std::as_const(m_set.members)) {
        auto *thumb = new Thumb(m_thumbnails, file, m_strip);
        // The keeper is read from m_set at the time of the click, so the test stays right after
        // the keeper changes in place. A click on the present keeper does nothing.
        connect(thumb, &QAbstractButton::clicked, this, [this, thumb] {
            if (thumb->file().id != m_set.keeperID && m_actions.onChoose)
                m_actions.onChoose(m_set.id, thumb->file().id);
        });
        // As a child of the photo, the eye takes the clicks in its own area, so a preview does not
        // also choose the photo.
        auto *eye = new Eye(thumb);
        eye->setGeometry(DuplicateSetLook::eyeRect(thumb->rect()));
        connect(eye, &QAbstractButton::clicked, this, [this, thumb] {
            if (m_actions.onPreview)
                m_actions.onPreview(thumb->file());
        });
        auto *role = new pv::Label({}, pv::TypeToken::secondary, m_strip);
        role->setObjectName(QStringLiteral("duplicateGroupCard.role"));
        // Children added to a parent that is already visible stay hidden until shown; showing the
        // photo shows its eye too.
        thumb->show();
        role->show();
        m_entries.append({thumb, eye, role});
    }
    m_strip->setMinimumWidth(DuplicateSetLook::stripWidth(int(m_entries.size())));
}

void DuplicateGroupCard::showRoles()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        const bool keeper = entry.thumb->file().id == m_set.keeperID;
        entry.thumb->setKeeper(keeper);
        entry.role->setText(DuplicateSetLook::roleText(keeper));
        entry.role->setColor(keeper ? std::optional<pv::Dyn>(pv::Dyn{Palette::accent, Palette::accent}) : std::nullopt);
        // The position follows from the index alone, while the label's rectangle also depends on
        // the role, so it is set again when the keeper changes.
        const QRect thumb = DuplicateSetLook::thumbRect(i);
        entry.thumb->move(thumb.topLeft());
        entry.role->setGeometry(DuplicateSetLook::roleRect(thumb, keeper));
    }
}

void DuplicateGroupCard::place()
{
    // The layout takes the heading texts as input, so this has to run after they are set as well
    // as on a resize.
    const DuplicateSetLook::Parts parts = DuplicateSetLook::parts(rect(), m_title->text(), m_count->text());
    m_title->setGeometry(parts.title);
    m_count->setGeometry(parts.count);
    m_scroll->setGeometry(parts.strip);
}

void DuplicateGroupCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// The photo at index i stands at 2 * i and its eye at 2 * i + 1, so the eye of photo 2 is control
// 5. DuplicateSetList::mousePressEvent computes its index from this order, so both must change
// together.
QList<QAbstractButton *> DuplicateGroupCard::controls() const
{
    QList<QAbstractButton *> result;
    result.reserve(m_entries.size() * 2);
    for (const Entry &entry : m_entries)
        result << entry.thumb << entry.eye;
    return result;
}

void DuplicateGroupCard::focusEnd(bool first, Qt::FocusReason reason)
{
    const QList<QAbstractButton *> order = controls();
    if (order.isEmpty())
        return;
    QAbstractButton *target = first ? order.first() : order.last();
    target->setFocus(reason);
    showControl(target);
    // A focus given by the mouse is not reported, as the pointer is already on what is in sight.
    if (reason != Qt::MouseFocusReason && m_actions.onKeyboardFocus)
        m_actions.onKeyboardFocus(target);
}

void DuplicateGroupCard::showControl(QAbstractButton *control)
{
    // An eye lies on its photo: the whole photo comes into view.
    m_scroll->ensureWidgetVisible(dynamic_cast<Eye *>(control) ? control->parentWidget() : control, 0, 0);
}

bool DuplicateGroupCard::focusNextPrevChild(bool next)
{
    const QList<QAbstractButton *> order = controls();
    // Gives -1 when the focus is on none of the card's buttons, and Qt's own order then applies.
    const auto at = order.indexOf(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const auto to = at + (next ? 1 : -1);
    // With three photos there are six controls, 0 to 5. Tab from 4 goes to 5; Tab from 5 gives 6
    // and Shift+Tab from 0 gives -1, and both of these leave the card.
    if (to >= 0 && to < order.size()) {
        order.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        showControl(order.at(to));
        if (m_actions.onKeyboardFocus)
            m_actions.onKeyboardFocus(order.at(to));
        return true;
    }
    if (m_actions.onLeave) {
        m_actions.onLeave(next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}
