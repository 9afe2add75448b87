/*
 * Builds two labelled strip items around a `StripGroup`: a figure whose value and caption can be
 * replaced, and a fixed text on an inset plate. Each hands the group a factory that creates the
 * content under the parent it receives. The figure's factory also stores the label pointers
 * through which `setValue` later writes. Both items join their texts into one accessible name.
 */
#include "UI/Strips/StripFigure.h"

#include "UI/Strips/StripGroup.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The 44-px inset plate behind a strip's small texts and buttons.
class InsetPlate final : public QWidget {
public:
    explicit InsetPlate(QWidget *parent) : QWidget(parent) { setFixedHeight(44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), 13));
    }
};

QVBoxLayout *bareColumn(QWidget *widget)
{
    // Passing the widget installs the layout on it, so the widget must not have one yet and owns
    // this one from here on.
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

StripFigure::StripFigure(const QString &label, const QString &value, const std::optional<QString> &caption,
                         QWidget *parent)
    : QWidget(parent), m_label(label)
{
    setObjectName(QStringLiteral("stripFigure"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Besides building the content, the factory sets `m_value` and `m_caption`, which are null
    // until it runs.
    auto *group = new StripGroup(label, [this, value, caption](QWidget *groupParent) {
        auto *stack = new QWidget(groupParent);
        stack->setMinimumWidth(120);
        stack->setMaximumWidth(220);
        auto *column = bareColumn(stack);
        column->setSpacing(4);
        m_value = new pv::Label(value, pv::TypeToken::displayM, stack);
        m_value->setObjectName(QStringLiteral("stripFigure.value"));
        m_value->setMinScale(0.7);
        m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_caption = new pv::Label(caption.value_or(QString()), pv::TypeToken::caption, stack);
        m_caption->setObjectName(QStringLiteral("stripFigure.caption"));
        m_caption->setVisible(caption.has_value());
        column->addWidget(m_value);
        column->addWidget(m_caption);
        return stack;
    }, this);
    bareColumn(this)->addWidget(group);
    // The labels already hold these texts; the call adds the accessible name. It writes through
    // both label pointers, so the group's factory must have run by now.
    setValue(value, caption);
}

void StripFigure::setValue(const QString &value, const std::optional<QString> &caption)
{
    m_value->setText(value);
    m_caption->setText(caption.value_or(QString()));
    // Hidden rather than blank, so a figure without a caption keeps no empty line under the value.
    m_caption->setVisible(caption.has_value());
    QStringList spoken{m_label, value};
    if (caption)
        spoken << *caption;
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

StripInfo::StripInfo(const QString &label, const QString &text, const std::optional<QString> &symbol, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stripInfo"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No pointer to the content is kept, since this item has no setter; the text and symbol are
    // captured by copy.
    auto *group = new StripGroup(label, [text, symbol](QWidget *groupParent) {
        auto *plate = new InsetPlate(groupParent);
        auto *row = new QHBoxLayout(plate);
        row->setContentsMargins(14, 0, 14, 0);
        row->setSpacing(8);
        // Without a symbol nothing is added, so the text starts right at the 14-px margin.
        if (symbol)
            row->addWidget(new pv::SymbolView(*symbol, 15, Palette::ember, plate));
        auto *shown = new pv::Label(text, pv::TypeToken::smallStrong, plate);
        shown->setObjectName(QStringLiteral("stripInfo.text"));
        shown->setColor(Palette::fg);
        row->addWidget(shown);
        return plate;
    }, this);
    bareColumn(this)->addWidget(group);
    setAccessibleName(label + QStringLiteral(", ") + text);
}
