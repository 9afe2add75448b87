#pragma once

#include "UI/Shell/CapsuleButton.h"

#include <QPointer>

class ShellContext;

namespace pv {
class PopoverLayer;
} // namespace pv

/// "Recent" with the clock: a click opens the recent results in an in-window popover under the button, a
/// second click closes it, and picking a result closes it before the result opens. GUI thread; the context
/// must outlive the button.
class RecentButton final : public CapsuleButton {
    Q_OBJECT

public:
    explicit RecentButton(ShellContext &context, QWidget *parent = nullptr);
    ~RecentButton() override;

    bool isPresented() const;

private:
    void toggle();
    void dismiss();

    ShellContext &m_context;
    QPointer<pv::PopoverLayer> m_popover;
};
