#pragma once

#include "DesignSystem/Kit/Button.h"
#include "Model/Tool.h"
#include "Model/ToolCategory.h"

#include <QList>
#include <QString>

#include <functional>

/// One fixed quick start of the home view: a tool and how the card words it.
struct QuickStart {
    QString id;
    QString title;
    QString line;
    /// Chooses the card's tile only.
    ToolCategory category;
};

namespace QuickStarts {

/// The four quick starts, in the order the home view shows them.
const QList<QuickStart> &table();

/// The tools the home view offers: the listed tools of each file kind in the order video, audio, image, PDF,
/// document, concatenated (a tool taking several kinds occurs once per kind).
QList<Tool> listedTools();

/// The quick starts whose tool is among `listed`, each with the first listed tool of its id, in table order.
QList<std::pair<QuickStart, Tool>> cards(const QList<Tool> &listed);

} // namespace QuickStarts

/// A home view card: the category tile, the title and a line, on glass; clicking it runs `action`.
/// GUI thread.
class QuickStartCard final : public pv::Button {
    Q_OBJECT

public:
    QuickStartCard(const QuickStart &start, std::function<void()> action, QWidget *parent = nullptr);

    /// Its wrapped line may make it taller, never shorter.
    static constexpr int minimumCardHeight = 116;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
