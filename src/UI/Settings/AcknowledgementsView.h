#pragma once

#include "App/Acknowledgements.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace pv {
class Desktop;
}

/// The acknowledgements screen: a back button (when there is somewhere to go back to), the title, a line
/// of thanks and every credit in a scrolling column, divided from the next. Every licence starts folded.
/// GUI thread; `desktop` must outlive the view.
class AcknowledgementsView final : public QWidget {
    Q_OBJECT

public:
    /// `onBack` empty: no back button.
    AcknowledgementsView(QList<Acknowledgement> entries, QStringList licenseFolders, pv::Desktop &desktop,
                         std::function<void()> onBack, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void tintSymbols();

    QToolButton *m_back = nullptr;
};
