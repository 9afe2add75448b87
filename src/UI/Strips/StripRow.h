#pragma once

class QHBoxLayout;
class QWidget;

/// The row of a strip: a horizontal stack on `row`, no margins, 18 px between items (each centred vertically unless it grows).
QHBoxLayout *makeStripRow(QWidget *row);
