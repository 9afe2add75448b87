#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "App/ToolModels/WatermarkTarget.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class JobRunner;

/// What the video, image and PDF watermark models share: the watermark every job gets (`spec`), the logo
/// picture the editor previews and its proportions, the selected layer, the layer operations and the tool's
/// runner. Each tool's model adds its starting look, its default text and how it starts its jobs.
///
/// GUI thread. Setters notify only on a real change. `setLogo` reads the picture synchronously (a logo is
/// small; a picture beyond Qt's image allocation limit is refused); a file that is not a readable picture
/// changes nothing and reports nothing.
class WatermarkEditorModel : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(WatermarkSpec spec READ spec WRITE setSpec NOTIFY specChanged)
    Q_PROPERTY(QImage logoImage READ logoImage NOTIFY logoImageChanged)
    Q_PROPERTY(double logoAspect READ logoAspect NOTIFY logoAspectChanged)
    Q_PROPERTY(std::optional<WatermarkTarget> selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    /// Asks the user for one logo picture and calls back with it once chosen; never called back when the
    /// user cancels. The UI installs it.
    using LogoChooser = std::function<void(std::function<void(const QUrl &)> chosen)>;

    ~WatermarkEditorModel() override;

    const WatermarkSpec &spec() const { return m_spec; }
    void setSpec(const WatermarkSpec &spec);
    /// The logo as loaded, upright, for the editor's preview; a null image when there is none.
    const QImage &logoImage() const { return m_logoImage; }
    /// The logo's width over its height; 1 before any logo.
    double logoAspect() const { return m_logoAspect; }
    std::optional<WatermarkTarget> selected() const { return m_selected; }
    void setSelected(std::optional<WatermarkTarget> target);

    void setLogoChooser(LogoChooser chooser);

    /// Loads the picture at `url` as the logo, turns the logo layer on and selects it.
    void setLogo(const QUrl &url);
    /// Asks the installed chooser for a logo, then `setLogo` once one is chosen; does nothing without a chooser.
    void pickLogo();
    /// Turns the logo layer off and forgets the picture; its placement and proportions stay.
    void removeLogo();
    /// Turns the text layer on (with the tool's default text when the text is empty) and selects it.
    void addText();
    /// Turns the text layer off; the text and its look stay for a later `addText`.
    void removeText();
    /// Back to the state of a new model.
    void reset();

Q_SIGNALS:
    void specChanged();
    void logoImageChanged();
    void logoAspectChanged();
    void selectedChanged();

protected:
    /// `look` is the look the model starts with and returns to on `reset`; `defaultText` is what `addText`
    /// writes into an empty text.
    WatermarkEditorModel(WatermarkSpec look, QString defaultText, const OutputPolicy &outputs, QObject *parent);

private:
    void setLogoImage(const QImage &image);
    void setLogoAspect(double aspect);

    const WatermarkSpec m_look;
    const QString m_defaultText;
    WatermarkSpec m_spec;
    QImage m_logoImage;
    double m_logoAspect = 1;
    std::optional<WatermarkTarget> m_selected;
    LogoChooser m_chooseLogo;
};
