#pragma once

#include "UI/Shell/CapsuleButton.h"

class QMenu;
class ShellContext;

/// "Sort" on the glass capsule: a click offers the menu "Name", "Size", "Length", and a pick sorts the file
/// list through the context. GUI thread; the context must outlive the button.
class SortButton final : public CapsuleButton {
    Q_OBJECT

public:
    explicit SortButton(ShellContext &context, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }

private:
    void popUp();

    QMenu *m_menu;
};
