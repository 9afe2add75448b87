#pragma once

#include "DesignSystem/Tokens/Palette.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace pv {

class Animator;

/// One symbol, `px` square, centred in the widget and tinted with one colour; a colour change fades with the
/// snappy motion. The tinted pixmap is cached and dropped on a palette change. Takes no clicks. GUI thread.
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    SymbolView(const QString &name, int px, const Dyn &color, QWidget *parent = nullptr);

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    void setColor(const Dyn &color);
    /// The colour painted now.
    QColor currentColor() const { return m_current; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retint(bool animated);

    QString m_name;
    int m_px;
    Dyn m_color;
    QColor m_current;
    QPixmap m_cache;
    Animator *m_animator;
};

} // namespace pv
