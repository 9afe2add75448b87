#pragma once

#include "Tools/Speech/Caption.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUndoStack>
#include <QWidget>

#include <optional>

class QMenu;
class QToolButton;
class SubtitlesModel;

/// The text of one caption: a borderless field of one or two lines that tells its row when it gains and
/// loses focus. Tab leaves it; Ctrl+Z undoes its own typing. Its lines keep their shaped glyphs between
/// paints (the plain text layout would shape them again on every paint of every row).
class CaptionField final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CaptionField(QWidget *parent = nullptr);

Q_SIGNALS:
    void focusGained();
    void focusLost();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void keepShapedText();
};

/// One caption in the caption list: its start time (a click selects it and seeks there), its text to
/// correct in place, and a menu to merge it with the next one, split it or delete it; while selected, buttons
/// that move its start and end by a tenth of a second (made the first time the row is selected: most rows
/// never are). Its controls lie where `CaptionRowLook` places them, as the list's painted rows draw them.
/// Typing changes only a local draft mirrored into the model's pending edit; leaving the field commits it as
/// one "Edit Caption". A text written into the field while it has no focus (as a screen reader writes it) is
/// committed at once, as leaving the field would. Drawn on the selection pill when active or selected, tinted
/// when it matches the search, lightly on hover. GUI thread; the model and the undo stack outlive the row.
class CaptionRow final : public QWidget {
    Q_OBJECT

public:
    CaptionRow(SubtitlesModel &model, QUndoStack *undo, const Caption &caption, QWidget *parent = nullptr);

    /// The row's caption and inputs changed (or only the model's selection): shows them in place.
    void update(const Caption &caption, bool canMerge, const QString &searchQuery);
    /// The model's active or selected caption changed: redraws the row if its look changed.
    void refreshLook();
    const Caption &caption() const { return m_caption; }
    bool isSelected() const;
    bool isMatch() const;
    CaptionField *field() const { return m_field; }
    /// Places the controls for the row's size at once (a click handed on must find the part under it).
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    /// The timing controls, in the order they read.
    struct Timing {
        QWidget *startLabel, *startEarlier, *startLater, *endLabel, *endEarlier, *endLater;
    };

    void focusGained();
    void commit();
    /// The field's text changed while it had no focus: committed once the change is over.
    void commitSoon();
    void makeTiming();
    void applyColours(bool pill);

    SubtitlesModel &m_model;
    QPointer<QUndoStack> m_undo; // the window's; gone first when the window closes
    Caption m_caption;
    bool m_canMerge = true;
    QString m_query;
    bool m_hovering = false;
    bool m_commitQueued = false;
    std::optional<bool> m_pill;   // drawn on the selection pill, as last shown
    std::optional<bool> m_match;  // tinted as a search match, as last shown
    QAbstractButton *m_time;
    CaptionField *m_field;
    QToolButton *m_menuButton;
    QMenu *m_menu;
    QWidget *m_timing = nullptr; // made when first selected, with its controls
    std::optional<Timing> m_timingParts;
};
