#pragma once

#include "DesignSystem/Kit/Factory.h"

#include <QWidget>

/// Holds one optional part of a control strip and leaves it out while the strip is compact: in a compact
/// row (`StripCompact`) the holder hides itself, so the row gives the part neither room nor spacing; in a
/// full row it shows the part. It follows the flag when the strip writes it and when it is moved under
/// another strip. Wrap what a narrow strip can do without:
///
///     row->addWidget(new CompactHidden([](QWidget *p) { return new StripGroup(...); }, row));
///
/// GUI thread; owns the part.
class CompactHidden final : public QWidget {
    Q_OBJECT

public:
    explicit CompactHidden(const pv::Factory &content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    /// Whether the holder is left out now (the strip around it is compact).
    bool isLeftOut() const { return m_leftOut; }

protected:
    bool event(QEvent *event) override;

private:
    void follow();

    QWidget *m_content;
    bool m_leftOut = false;
};
