#pragma once

#include "DesignSystem/Kit/PaintedText.h"

#include <QWidget>

/// A small dark chip of white text laid over media ("1080p · H.264", "Before"), read as its text. Takes no
/// clicks. GUI thread.
class PreviewChip final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    static constexpr int chipHeight = 26;

    explicit PreviewChip(const QString &text, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QString paintedText() const override { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
