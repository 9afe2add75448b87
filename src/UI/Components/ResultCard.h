#pragma once

#include "Engine/Job.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace pv {
class Animator;
class Desktop;
class Label;
} // namespace pv

/// The card that closes a finished batch: one large figure (the output size, or the size before and after),
/// a summary of the bytes saved and the files done, and the actions on the batch's own outputs (show them all
/// in the file manager, open the first, drag the first out, start over). It changes no caller data.
/// GUI thread; the desktop (not owned) must outlive the card.
class ResultCard final : public QWidget {
    Q_OBJECT

public:
    enum class Style { sizeReduction, output };

    struct Spec {
        Style style = Style::output;
        qint64 beforeBytes = 0;
        qint64 afterBytes = 0;
        int successCount = 0;
        int totalCount = 0;
        QList<FileResult> results;
        std::function<void()> onStartOver; ///< absent: no start-over button
        QString startOverTitle;
        std::optional<QString> headline;
        std::optional<QString> detailText;
        std::optional<bool> reduceMotion; ///< none: the system's setting
    };

    /// "1 file", "3 files", or "2 of 3 done" while fewer succeeded than the batch held.
    static QString countText(int successCount, int totalCount);
    /// The line under the figure: the saved bytes (size reduction), the output size (custom headline) and the
    /// count text, joined by " · ".
    static QString summaryText(const Spec &spec);

    ResultCard(pv::Desktop &desktop, Spec spec, QWidget *parent = nullptr);

    /// The after figure shown in the size-reduction header (it rolls up once, at the first show).
    qint64 shownAfter() const { return m_shownAfter; }
    /// Shows every output in the file manager; nothing without results.
    void revealResults();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildActions();
    /// Tints the buttons' symbols for the scheme the card paints in.
    void tintSymbols();

    pv::Desktop &m_desktop;
    Spec m_spec;
    pv::Animator *m_animator;
    pv::Label *m_after = nullptr;
    qint64 m_shownAfter = 0;
    bool m_didAnimate = false;
};
