#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class ProgressTrack;

namespace pv {
class Label;
}

/// The running-job row: a large figure with its caption, an optional trailing text, and an 8-px gradient
/// progress track below them, taking all the width offered. GUI thread; the owner sets the values.
class StripProgress final : public QWidget {
    Q_OBJECT

public:
    struct Values {
        QString figure;
        QString caption;
        std::optional<QString> trailing;
        double fraction = 0;
        bool operator==(const Values &) const = default;
    };

    explicit StripProgress(const Values &values, QWidget *parent = nullptr);

    void setValues(const Values &values);
    const Values &values() const { return m_values; }

private:
    Values m_values;
    pv::Label *m_figure;
    pv::Label *m_caption;
    pv::Label *m_trailing;
    ProgressTrack *m_track;
};
