#pragma once

#include "DesignSystem/Colors.h"

#include <QWidget>

namespace pv {
class Label;
}

/// A note of the page editor: a symbol in the note's colour and a sentence in the secondary style that wraps
/// as far as it needs, on a grouped card (radius 10, 12 points of padding). GUI thread.
class PdfNote final : public QWidget {
    Q_OBJECT

public:
    PdfNote(const QString &symbol, const pv::Dyn &color, const QString &objectName, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    pv::Label *m_text;
};
