#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QWidget>

class QScrollArea;

/// The scrolling glass frame around a tool's editor: the content inset 20 px, at most `maxWidth` wide, on a
/// rounded glass surface with its shadow, centred with 32 px at the sides and 6 px above and below.
/// GUI thread; owns the content.
class StageEditor final : public QWidget {
    Q_OBJECT

public:
    StageEditor(const pv::Factory &content, int maxWidth = 780, QWidget *parent = nullptr);
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QScrollArea *m_scroll;
};

/// A one- or two-line hint with a symbol on a glass capsule. GUI thread.
class StageNote final : public QWidget {
    Q_OBJECT

public:
    /// `symbol`: "info.circle" draws a circled "i"; any other name is looked up among the symbols.
    explicit StageNote(const QString &text, const QString &symbol = QStringLiteral("info.circle"),
                       QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
