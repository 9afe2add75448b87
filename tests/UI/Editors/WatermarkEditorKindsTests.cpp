// The one watermark editor under the traits of each kind of file it serves (photo, PDF page, video): what each
// kind adds or changes must reach the editor, and nothing of one kind may leak into another.
#include "Model/ToolIds.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Images/PhotoWatermarkEditor.h"
#include "UI/PDF/PdfWatermarkEditor.h"
#include "UI/Video/VideoWatermarkEditor.h"
#include "UI/Video/WatermarkPlayback.h"

#include "App/AppModel.h"
#include "App/Settings.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/PdfWatermarkModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "App/Updater.h"
#include "DesignSystem/Kit/Label.h"
#include "Support/TestSandbox.h"
#include "Util/ThumbnailCache.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct KindCase {
    const char *name;
    WatermarkEditorTraits (*traits)();
    WatermarkEditorModel *(*model)(const AppModel &);
    FileKind kind;
    const char *file;
    /// The preview's frame in a column 780 points wide, before anything is read from the (missing) file.
    QSize frame;
    const char *hint;
    const char *remove;
    const char *removeSpoken;
    bool plays;
    bool escapeCommits;
    /// The inline field's black opacity, and what the colour well stores for a colour that is not sRGB.
    double fieldBackground;
    QColor unconvertible;
};

class WatermarkEditorKinds : public TestSandbox, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
        const KindCase &c = GetParam();
        window = std::make_unique<QWidget>();
        window->resize(780, 900);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The file is missing: the editor reads nothing from it and keeps the kind's own aspect.
        const FileItem file(QUuid::createUuid(), QUrl::fromLocalFile(path(QLatin1String(c.file))), c.kind, 0);
        editor = new WatermarkEditor(*model, *c.model(*model), thumbnails, file, c.traits(), window.get());
        column->addWidget(editor);
        column->addStretch(1);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        model.reset();
        settings.reset();
        TestSandbox::TearDown();
    }

    template <class T> T *part(const QString &name) const { return editor->findChild<T *>(GetParam().traits().name + name); }

    QThreadPool pool;
    ThumbnailCache thumbnails{pool};
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<QWidget> window;
    WatermarkEditor *editor = nullptr;
};

TEST_P(WatermarkEditorKinds, TheKindsTraitsShapeTheEditor)
{
    const KindCase &c = GetParam();
    WatermarkCanvas *canvas = editor->canvas();
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->size() == c.frame; }, 5000)) << canvas->width() << "x" << canvas->height();

    auto *hint = part<pv::Label>(QStringLiteral(".hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QLatin1String(c.hint));
    auto *remove = part<QWidget>(QLatin1Char('.') + QLatin1String(c.remove));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->accessibleName(), QLatin1String(c.removeSpoken));
    // A kind that states only what differs still gets the shared defaults for the rest.
    EXPECT_DOUBLE_EQ(c.traits().fieldBackground, c.fieldBackground);
    EXPECT_EQ(c.traits().unconvertibleColor, c.unconvertible);

    // A video's transport row lies between the preview and the hint row; a still has none.
    auto *transport = editor->findChild<WatermarkPlayback *>();
    ASSERT_EQ(transport != nullptr, c.plays);
    if (transport) {
        EXPECT_TRUE(transport->isVisible());
        EXPECT_GT(transport->y(), part<QWidget>(QStringLiteral(".preview"))->geometry().bottom());
        EXPECT_LT(transport->geometry().bottom(), editor->addRow()->y());
    }
}

TEST_P(WatermarkEditorKinds, EscInTheInlineFieldCommitsOnlyWhereTheKindSaysSo)
{
    const KindCase &c = GetParam();
    WatermarkEditorModel &watermark = *c.model(*model);
    WatermarkSpec spec = watermark.spec();
    spec.text = QStringLiteral("Before");
    spec.textEnabled = true;
    watermark.setSpec(spec);

    editor->startEditingText();
    QLineEdit *field = editor->textField();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("After"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(editor->isEditingText(), !c.escapeCommits);
    EXPECT_EQ(watermark.spec().text, c.escapeCommits ? QStringLiteral("After") : QStringLiteral("Before"));
    // Return commits everywhere.
    if (editor->isEditingText()) {
        QTest::keyClick(editor->textField(), Qt::Key_Return);
        EXPECT_FALSE(editor->isEditingText());
        EXPECT_EQ(watermark.spec().text, QStringLiteral("After"));
    }
}

WatermarkEditorModel *videoModel(const AppModel &app) { return app.toolModel<WatermarkModel>(ToolIds::videoWatermark); }
WatermarkEditorModel *photoModel(const AppModel &app) { return app.toolModel<ImageWatermarkModel>(ToolIds::imageWatermark); }
WatermarkEditorModel *pdfModel(const AppModel &app) { return app.toolModel<PdfWatermarkModel>(ToolIds::pdfWatermark); }

INSTANTIATE_TEST_SUITE_P(
    FileKinds, WatermarkEditorKinds,
    ::testing::Values(
        // 4 : 3 up to 340 points high.
        KindCase{"photo", &PhotoWatermarkEditor::traits, &photoModel, FileKind::image, "missing.jpg", QSize(453, 340),
                 "Add a logo image or some text, then drag it onto the photo.", "remove", "Remove this photo", false, false, 0.4,
                 QColor(Qt::white)},
        // A US Letter page up to 360 points high.
        KindCase{"pdf", &PdfWatermarkEditor::traits, &pdfModel, FileKind::pdf, "missing.pdf", QSize(278, 360),
                 "Add a logo or some text, then drag it onto the page.", "remove", "Remove this PDF", false, false, 0.08,
                 QColor(Qt::black)},
        // 16 : 9 up to 300 points high.
        KindCase{"video", &VideoWatermarkEditor::traits, &videoModel, FileKind::video, "missing.mp4", QSize(533, 300),
                 "Add a logo image or some text, then drag it onto the video.", "removeVideo", "Remove the video", true, true, 0.4,
                 QColor(Qt::white)}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
