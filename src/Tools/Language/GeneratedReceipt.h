#pragma once

#include <QString>

/// The fields the language model reads off one receipt, as printed (amounts as digits and a decimal point);
/// each empty when the receipt does not clearly show it.
struct GeneratedReceipt {
    QString vendor;
    QString date;
    QString currency;
    QString subtotal;
    QString tax;
    QString total;
    QString category;

    friend bool operator==(const GeneratedReceipt &, const GeneratedReceipt &) = default;
};
