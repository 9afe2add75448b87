#pragma once

#include "DesignSystem/Kit/PaintedText.h"

#include <QString>
#include <QWidget>

/// The keyboard-shortcut chip beside a button's title: the hint's text as this desktop writes it ("⌘↩" reads
/// "Ctrl+↩") on a small rounded plate. `onAccent` draws it for an accent-filled button (white text on a dark
/// veil). Read as its text; transparent to clicks. GUI thread.
class KeyHint final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    explicit KeyHint(const QString &keys, bool onAccent = false, QWidget *parent = nullptr);

    /// The text shown, after the desktop's spelling.
    const QString &text() const { return m_text; }
    QString paintedText() const override { return m_text; }
    bool onAccent() const { return m_onAccent; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont chipFont() const;

    QString m_text;
    bool m_onAccent;
};
