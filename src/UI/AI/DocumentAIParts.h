#pragma once

class QWidget;

/// Small pieces the document AI screens share.
namespace DocumentAIParts {

/// An indeterminate progress bar `width` px wide and 6 px high, read as "Working".
QWidget *spinner(QWidget *parent, int width);

} // namespace DocumentAIParts
