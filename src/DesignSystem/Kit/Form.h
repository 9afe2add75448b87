#pragma once

#include "DesignSystem/Typography.h"

#include <QScrollArea>
#include <QString>

class QVBoxLayout;

namespace pv {

class GroupedCard;
class Label;
class Switch;

/// One section of a `Form`: a plain header (none when untitled) over a grouped card of rows. Hiding the
/// section hides header and card together; its controls keep their values. GUI thread.
class FormSection final : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString &title, QWidget *parent = nullptr);

    /// The header, or null for an untitled section.
    Label *header() const { return m_header; }
    GroupedCard *card() const { return m_card; }
    /// Appends a row to the card and returns its column for the row's content (a control, then its note).
    QVBoxLayout *addRow();

private:
    Label *m_header = nullptr;
    GroupedCard *m_card;
};

/// A grouped form: titled sections top to bottom, each a card of rows, in a scroll area without a frame that
/// shows the surface behind it (the options panels' `inspectorSurface`, a settings tab). It asks for the
/// height of its whole content at its preferred width, so a popover opens as tall as the form (up to its own
/// limit) and the form scrolls only beyond that. Build it in reading order: the keyboard follows the order
/// the widgets are made in. When its content's size hint changes (a row shown or hidden), so does the form's,
/// and the layouts around it hear of it. GUI thread.
///
///     auto *form = new pv::Form(parent);
///     QVBoxLayout *row = form->addSection(QStringLiteral("Format"))->addRow();
///     row->addWidget(picker);
///     row->addWidget(pv::formNote(caption, QStringLiteral("panel.formatNote"), form));
class Form : public QScrollArea {
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr, int margin = 20);

    /// Appends a section titled `title` (empty: no header).
    FormSection *addSection(const QString &title = {});
    /// The width the form lays its rows out at before it is shown (an options popover's width).
    void setPreferredWidth(int width);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_sections;
    int m_preferredWidth = 0;
};

/// A text in `token`, named `objectName`, that screen readers read as it stands.
Label *formText(const QString &text, TypeToken token, const QString &objectName, QWidget *parent);
/// A note under a control: the secondary style, wrapping onto as many lines as it needs.
Label *formNote(const QString &text, const QString &objectName, QWidget *parent);
/// A row's switch: `title` at the leading edge, the switch (named `objectName`, read by the title) at the
/// trailing one. The title is named `objectName` + "Title".
Switch *formToggle(QVBoxLayout *row, const QString &title, const QString &objectName);
/// Changes a text made by `formText` or `formNote`, what screen readers read included.
void setFormText(Label *label, const QString &text);

} // namespace pv
