#pragma once

#include <QString>
#include <QUuid>

/// One receipt's row as the user reviews and edits it: the file's name and the model's values, unchanged.
struct ReceiptRow {
    QUuid id;
    QString sourceName;
    QString vendor;
    QString date;
    QString currency;
    QString subtotal;
    QString tax;
    QString total;
    QString category;

    /// True when vendor, date or total is exactly empty (a value of blanks counts as present).
    bool hasGaps() const { return vendor.isEmpty() || date.isEmpty() || total.isEmpty(); }

    friend bool operator==(const ReceiptRow &, const ReceiptRow &) = default;
};
