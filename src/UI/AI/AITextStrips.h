#pragma once

#include <QWidget>

class AppModel;
class MeetingNotesModel;
class ReceiptsModel;
class StripContext;
class SummarizeModel;
class TextToolStrip;
class VideoChaptersModel;

/// The strips of the four text tools: each fills the text tool strip from its model and follows the model
/// and the working files. GUI thread; the context and the models outlive each strip.

/// "Length" tiles; "Summarize" (again once done), then "Save summary" while the summary matches the length.
class SummarizeStrip final : public QWidget {
    Q_OBJECT

public:
    SummarizeStrip(StripContext &context, AppModel &app, SummarizeModel &summarize, QWidget *parent = nullptr);
    TextToolStrip *strip() const { return m_strip; }

private:
    TextToolStrip *m_strip;
};

/// "Save as" Markdown or Word document; "Take notes", then "Save notes".
class MeetingNotesStrip final : public QWidget {
    Q_OBJECT

public:
    MeetingNotesStrip(StripContext &context, AppModel &app, MeetingNotesModel &notes, QWidget *parent = nullptr);
    TextToolStrip *strip() const { return m_strip; }

private:
    TextToolStrip *m_strip;
};

/// "Made for YouTube descriptions"; the first file's length; "Make chapters", then "Save .txt".
class VideoChaptersStrip final : public QWidget {
    Q_OBJECT

public:
    VideoChaptersStrip(StripContext &context, AppModel &app, VideoChaptersModel &chapters, QWidget *parent = nullptr);
    TextToolStrip *strip() const { return m_strip; }

private:
    TextToolStrip *m_strip;
};

/// "Save as" Excel or CSV; the row count; "Read <n> receipts", then "Save spreadsheet".
class ReceiptsStrip final : public QWidget {
    Q_OBJECT

public:
    ReceiptsStrip(StripContext &context, AppModel &app, ReceiptsModel &receipts, QWidget *parent = nullptr);
    TextToolStrip *strip() const { return m_strip; }

private:
    TextToolStrip *m_strip;
};
