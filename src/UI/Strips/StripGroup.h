#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QString>
#include <QWidget>

namespace pv {
class Label;
}

/// A small upper-case caption (token `label`) over one control or figure, 8 px apart, leading-aligned.
/// GUI thread; owns its content.
class StripGroup final : public QWidget {
    Q_OBJECT

public:
    StripGroup(const QString &label, const pv::Factory &content, QWidget *parent = nullptr);

    pv::Label *caption() const { return m_caption; }
    void setLabel(const QString &label);

private:
    pv::Label *m_caption;
};
