/*
 * Ties the page number controls to the model's options in both directions. The constructor builds
 * the widgets with no values of their own from the model; refresh fills them in. A user's change
 * copies the current options, alters one field and stores the copy, either through the
 * constructor's edit closure or through step, and refresh then brings the widgets in line with
 * what the model holds.
 */
#include "UI/PDF/PageNumbersPanel.h"

#include "UI/PDF/PdfTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/PageNumbersModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Upper limit of the first number. step clamps to it and refresh disables the up arrow at it, so
// the button state and the stored range agree.
constexpr qint64 kLastStart = 99999;

// Fills the box in the order of cases and stores no data with the items. The row number is
// therefore the only link back to a value: handlers and refresh must index the same list, in the
// same order, as the one passed here.
template <class E, class Title>
QComboBox *picker(const QList<E> &cases, Title title, const QString &name, const QString &spoken, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    for (const E value : cases)
        box->addItem(title(value));
    return box;
}

QToolButton *arrow(Qt::ArrowType type, const QString &name, const QString &spoken, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(type);
    button->setAccessibleName(spoken);
    button->setToolTip(spoken);
    // Holding the button down repeats clicked, so a long press walks through the numbers, one step
    // call per repeat.
    button->setAutoRepeat(true);
    return button;
}

} // namespace

PageNumbersInspector::PageNumbersInspector(AppModel &app, PageNumbersModel &pageNumbers, QWidget *parent)
    : QWidget(parent), m_pageNumbers(pageNumbers)
{
    setObjectName(QStringLiteral("pageNumbersInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("pageNumbersInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *position = form->addSection(QStringLiteral("Position"))->addRow();
    m_position = picker(PageNumberPositions::allCases(), PageNumberPositions::title, QStringLiteral("pageNumbersInspector.position"),
                        QStringLiteral("Position"), position->parentWidget());
    position->addWidget(m_position);

    QVBoxLayout *style = form->addSection(QStringLiteral("Style"))->addRow();
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(pv::formText(QStringLiteral("Format"), pv::TypeToken::body, QStringLiteral("pageNumbersInspector.formatTitle"),
                                      style->parentWidget()));
    m_format = picker(PageNumberFormats::allCases(), PageNumberFormats::title, QStringLiteral("pageNumbersInspector.format"),
                      QStringLiteral("Format"), style->parentWidget());
    formatRow->addWidget(m_format, 1);
    style->addLayout(formatRow);
    // Starts with an empty selection; refresh sets the segment from the model's size.
    m_size = new pv::Segmented(pv::choices(PageNumberSizes::allCases(), PageNumberSizes::toString, PageNumberSizes::title,
                                           [](PageNumberSize) { return QString(); }),
                               {}, pv::Segmented::formLook(), style->parentWidget());
    m_size->setObjectName(QStringLiteral("pageNumbersInspector.size"));
    m_size->setAccessibleName(QStringLiteral("Size"));
    style->addWidget(m_size);

    QVBoxLayout *start = form->addSection(QStringLiteral("Start at"))->addRow();
    auto *stepper = new QHBoxLayout;
    m_startAt = pv::formText({}, pv::TypeToken::secondary, QStringLiteral("pageNumbersInspector.startAt"), start->parentWidget());
    stepper->addWidget(m_startAt, 1);
    m_down = arrow(Qt::DownArrow, QStringLiteral("pageNumbersInspector.startAt.down"), QStringLiteral("Decrease the first number"),
                   start->parentWidget());
    m_up = arrow(Qt::UpArrow, QStringLiteral("pageNumbersInspector.startAt.up"), QStringLiteral("Increase the first number"),
                 start->parentWidget());
    stepper->addWidget(m_down);
    stepper->addWidget(m_up);
    start->addLayout(stepper);

    // Captures only this, so the connections below can each keep their own copy of the closure
    // after the constructor returns.
    const auto edit = [this](const std::function<void(PageNumberOptions &)> &change) {
        PageNumberOptions next = m_pageNumbers.options();
        change(next);
        m_pageNumbers.setOptions(next);
    };
    // activated comes from the user's pick and not from setCurrentIndex, so refresh can move the
    // selection without causing another write to the model.
    connect(m_position, &QComboBox::activated, this, [edit](int index) {
        // Turns the row back into a value through the list that filled the box. A row outside the
        // list gives bottomCenter.
        edit([&](PageNumberOptions &o) { o.position = PageNumberPositions::allCases().value(index, PageNumberPosition::bottomCenter); });
    });
    connect(m_format, &QComboBox::activated, this, [edit](int index) {
        edit([&](PageNumberOptions &o) { o.format = PageNumberFormats::allCases().value(index, PageNumberFormat::plain); });
    });
    connect(m_size, &pv::Segmented::selected, this, [edit](const QString &id) {
        // An id that names no size falls back to medium.
        edit([&](PageNumberOptions &o) { o.size = PageNumberSizes::fromString(id).value_or(PageNumberSize::medium); });
    });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    VideoParts::follow(this, app, pageNumbers, [this] { refresh(); });
}

// Adds by to the first number and keeps the result between 0 and kLastStart. From 1, a step of -1
// stores 0; from 99999, a step of 1 gives 100000, which is clamped back to 99999. The clamp holds
// the range even if a step comes while the arrow is not yet disabled.
void PageNumbersInspector::step(int by)
{
    PageNumberOptions next = m_pageNumbers.options();
    next.startAt = std::clamp<qint64>(next.startAt + by, 0, kLastStart);
    m_pageNumbers.setOptions(next);
}

void PageNumbersInspector::refresh()
{
    const PageNumberOptions &options = m_pageNumbers.options();
    // A position missing from the list gives -1 from indexOf, which clears the box's selection
    // instead of showing a wrong one.
    m_position->setCurrentIndex(int(PageNumberPositions::allCases().indexOf(options.position)));
    m_format->setCurrentIndex(int(PageNumberFormats::allCases().indexOf(options.format)));
    m_size->setSelection(PageNumberSizes::toString(options.size));
    pv::setFormText(m_startAt, PdfTexts::startAtText(options.startAt));
    // At 0 only the up arrow works, at 99999 only the down arrow, and in between both do.
    m_down->setEnabled(options.startAt > 0);
    m_up->setEnabled(options.startAt < kLastStart);
}
