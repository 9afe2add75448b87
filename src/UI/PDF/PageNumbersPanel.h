#pragma once

#include <QWidget>

class AppModel;
class PageNumbersModel;
class QComboBox;
class QToolButton;

namespace pv {
class Label;
class Segmented;
} // namespace pv

/// The page numbers tool's options panel. "Position": one of the six places. "Style": the format ("1",
/// "Page 1", "1 of N", "1 / N") and the size. "Start at": the first page's number, 0 to 99999, stepped with
/// two arrow buttons. Every control writes the model at once; the panel follows the model. GUI thread; the
/// models outlive it.
class PageNumbersInspector final : public QWidget {
    Q_OBJECT

public:
    PageNumbersInspector(AppModel &app, PageNumbersModel &pageNumbers, QWidget *parent = nullptr);

private:
    void refresh();
    void step(int by);

    PageNumbersModel &m_pageNumbers;
    QComboBox *m_position;
    QComboBox *m_format;
    pv::Segmented *m_size;
    pv::Label *m_startAt;
    QToolButton *m_down;
    QToolButton *m_up;
};
