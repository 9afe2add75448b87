#pragma once

#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/PaintedText.h"
#include "Engine/Job.h"
#include "Model/FileItem.h"
#include "Model/Tool.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace pv {
class Animator;
} // namespace pv

/// A byte count drawn large: the number in the biggest display type and its unit after it, both one line,
/// shrinking to half size to fit. The value is truncated to whole bytes; 0 or less reads as 0. GUI thread.
class CountingBytes final : public QWidget, public pv::PaintedText {
    Q_OBJECT

public:
    explicit CountingBytes(double value = 0, QWidget *parent = nullptr);

    /// The formatted size cut at its last space: number and unit ("532", "KB"); no space: all number.
    static std::pair<QString, QString> split(const QString &text);

    double value() const { return m_value; }
    void setValue(double value);
    /// The formatted size now drawn.
    QString text() const;
    QString paintedText() const override { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
};

/// The result of one job that made one file: a check badge, the output size counting down from the input
/// size, "from <before> · 13% smaller", before/after bars, the drag-out tile, Show in Files / Share / Copy and
/// the keep-going tools. It changes no model: its buttons hand the output to the desktop or call
/// `onKeepGoing`. GUI thread; the services outlive the hero.
class ResultHero final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barsWidth = 400;
    static constexpr int minimumBar = 18;

    struct Spec {
        qint64 beforeBytes = 0;
        qint64 afterBytes = 0;
        std::optional<QString> purpose;
        FileResult output;
        FileItem source;
        QList<Tool> keepGoing;
        std::function<void(const Tool &)> onKeepGoing;
        std::optional<bool> reduceMotion; ///< none: the system's setting
    };

    ResultHero(StageServices services, Spec spec, QWidget *parent = nullptr);

    /// The whole percent saved, or nothing when no saving shows (no input size, growth, or 0.5 % or less).
    static std::optional<qint64> savedPercent(qint64 before, qint64 after);
    /// The summary line as plain text: "from 800 bytes · 13% smaller · ready for WhatsApp".
    static QString summaryText(const Spec &spec);
    /// The After bar's fraction of the full bar: after ÷ before when before > 0 (else 1).
    static double afterFraction(qint64 before, qint64 after);
    /// A bar's drawn width in a track `available` wide: fraction × width below 1, else the width; never
    /// below 18.
    static double barWidth(double fraction, double available);

    const CountingBytes *figure() const { return m_figure; }
    /// The After bar's drawn width in the hero as laid out now.
    double afterBarWidth() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Bars;
    QWidget *buildSummary();
    QWidget *buildActions();
    QWidget *buildKeepGoing();

    StageServices m_services;
    Spec m_spec;
    CountingBytes *m_figure;
    Bars *m_bars = nullptr;
    pv::Animator *m_animator;
};
