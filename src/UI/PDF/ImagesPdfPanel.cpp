/*
 * Builds four form sections once and shows those that fit the listed files. Each control's signal
 * goes through one edit helper that updates the model's options; refresh() goes the other way and
 * sets visibility, selections and the caption from the file list and the options. Hidden controls
 * are updated as well, so a section already has the right values when it appears.
 */
#include "UI/PDF/ImagesPdfPanel.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImagesPdfModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QVBoxLayout>

namespace {

// Turns a resolution into its id in the radio list: the dpi as decimal text, so 150 dpi would be
// "150". The list's choices and refresh() both use this function, and the selection handler
// reverses it with toInt() and fromDpi(), so a change of the id format must be made on both sides.
QString resolutionId(PageImageResolution resolution)
{
    return QString::number(PageImageResolutions::dpi(resolution));
}

} // namespace

ImagesPdfInspector::ImagesPdfInspector(AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent)
    : QWidget(parent), m_app(app), m_imagesPdf(imagesPdf)
{
    setObjectName(QStringLiteral("imagesPdfInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("imagesPdfInspector.form"), this);
    layout->addWidget(form);

    // Sections are kept in members because refresh() shows and hides them whole. This one has no
    // title, and its text is set once here.
    m_hint = form->addSection();
    QVBoxLayout *hint = m_hint->addRow();
    hint->addWidget(pv::formNote(QStringLiteral("Drop images to combine them into a PDF, or a PDF to split its pages into images."),
                                 QStringLiteral("imagesPdfInspector.hint"), hint->parentWidget()));

    m_sizeSection = form->addSection(QStringLiteral("Page size"));
    QVBoxLayout *size = m_sizeSection->addRow();
    m_size = new pv::Segmented(pv::choices(PdfPageSizes::allCases(), PdfPageSizes::toString, PdfPageSizes::title,
                                           [](PdfPageSize) { return QString(); }),
                               {}, pv::Segmented::formLook(), size->parentWidget());
    m_size->setObjectName(QStringLiteral("imagesPdfInspector.pageSize"));
    m_size->setAccessibleName(QStringLiteral("Page size"));
    size->addWidget(m_size);
    m_caption = pv::formNote({}, QStringLiteral("imagesPdfInspector.caption"), size->parentWidget());
    size->addWidget(m_caption);

    m_formatSection = form->addSection(QStringLiteral("Format"));
    QVBoxLayout *format = m_formatSection->addRow();
    m_format = new pv::Segmented(pv::choices(PageImageFormats::allCases(), PageImageFormats::toString, PageImageFormats::title,
                                             [](PageImageFormat) { return QString(); }),
                                 {}, pv::Segmented::formLook(), format->parentWidget());
    m_format->setObjectName(QStringLiteral("imagesPdfInspector.format"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_format);

    m_resolutionSection = form->addSection(QStringLiteral("Resolution"));
    QVBoxLayout *resolution = m_resolutionSection->addRow();
    m_resolution = new OptionRadioList(pv::choices(PageImageResolutions::allCases(), resolutionId, PageImageResolutions::title,
                                                   [](PageImageResolution) { return QString(); }),
                                       resolution->parentWidget(), QStringLiteral("imagesPdfInspector.resolution"));
    m_resolution->setAccessibleName(QStringLiteral("Resolution"));
    resolution->addWidget(m_resolution);

    // Applies one change to a copy of the options and stores the result, so the other fields keep
    // their values. The connections below hold their own copies of this lambda, since they outlive
    // the constructor.
    const auto edit = [this](const std::function<void(ImagesPdfOptions &)> &change) {
        ImagesPdfOptions next = m_imagesPdf.options();
        change(next);
        m_imagesPdf.setOptions(next);
    };
    connect(m_size, &pv::Segmented::selected, this, [edit](const QString &id) {
        // The change runs before edit() returns, so id can be captured by reference. An unknown id
        // becomes fitImage.
        edit([&](ImagesPdfOptions &o) { o.pageSize = PdfPageSizes::fromString(id).value_or(PdfPageSize::fitImage); });
    });
    connect(m_format, &pv::Segmented::selected, this, [edit](const QString &id) {
        edit([&](ImagesPdfOptions &o) { o.imageFormat = PageImageFormats::fromString(id).value_or(PageImageFormat::png); });
    });
    connect(m_resolution, &OptionRadioList::selectionChanged, this, [edit](const QString &id) {
        edit([&](ImagesPdfOptions &o) {
            // Text that is not a number converts to 0; a dpi that matches no resolution becomes
            // medium.
            o.resolution = PageImageResolutions::fromDpi(id.toInt()).value_or(PageImageResolution::medium);
        });
    });
    VideoParts::follow(this, app, imagesPdf, [this] { refresh(); });
}

void ImagesPdfInspector::refresh()
{
    const QList<FileItem> &files = m_app.files();
    const bool toPdf = ImagesPdfModel::direction(files) == ImagesPdfDirection::imagesToPdf;
    const ImagesPdfOptions &options = m_imagesPdf.options();
    // An empty list shows the hint alone, whatever direction() returns for it, which is why the
    // other three lines test isEmpty() as well. Two images show the page size section; one PDF
    // shows the format and resolution sections.
    m_hint->setVisible(files.isEmpty());
    m_sizeSection->setVisible(!files.isEmpty() && toPdf);
    m_formatSection->setVisible(!files.isEmpty() && !toPdf);
    m_resolutionSection->setVisible(!files.isEmpty() && !toPdf);
    m_size->setSelection(PdfPageSizes::toString(options.pageSize));
    pv::setFormText(m_caption, PdfPageSizes::caption(options.pageSize));
    m_format->setSelection(PageImageFormats::toString(options.imageFormat));
    m_resolution->setSelection(resolutionId(options.resolution));
}
