#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace pv {
class Label;
}

/// A labelled figure, usually the expected result: the value in large mono digits (shrinking to 70 % before
/// it is cut) over an optional caption, 120 to 220 px wide. GUI thread.
class StripFigure final : public QWidget {
    Q_OBJECT

public:
    StripFigure(const QString &label, const QString &value, const std::optional<QString> &caption = std::nullopt,
                QWidget *parent = nullptr);

    void setValue(const QString &value, const std::optional<QString> &caption = std::nullopt);
    pv::Label *valueLabel() const { return m_value; }
    pv::Label *captionLabel() const { return m_caption; }

private:
    QString m_label;
    pv::Label *m_value = nullptr;
    pv::Label *m_caption = nullptr;
};

/// A labelled, fixed piece of information on a small inset plate, with an optional ember symbol. GUI thread.
class StripInfo final : public QWidget {
    Q_OBJECT

public:
    StripInfo(const QString &label, const QString &text, const std::optional<QString> &symbol = std::nullopt,
              QWidget *parent = nullptr);
};
