#pragma once

#include <QWidget>

class QComboBox;
class OptionRadioList;
class TranslateModel;

/// The translate tool's options: the language to translate into (a menu of the twenty languages) with a note
/// that each document's language is detected, and what text is saved as (Word document or plain text) with
/// a note on what a translation keeps. Writes the model's options at once and follows them. GUI thread.
class TranslateInspector final : public QWidget {
    Q_OBJECT

public:
    explicit TranslateInspector(TranslateModel &translate, QWidget *parent = nullptr);

private:
    void refresh();

    TranslateModel &m_translate;
    QComboBox *m_language;
    OptionRadioList *m_format;
};
