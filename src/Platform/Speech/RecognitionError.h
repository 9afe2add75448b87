#pragma once

#include "Platform/Core/Error.h"

/// A failure of the speech recogniser: its model could not be loaded, or it rejected the audio. The detail
/// is the recogniser library's own last error text. Tools turn it into their sentence.
class RecognitionError : public Error {
public:
    enum class Stage {
        load,   ///< the model's files could not be read or the decoder could not be made from them
        decode, ///< the decoder failed while it was recognising audio
    };

    RecognitionError(Stage stage, QString path, QString operation, QString detail);

    Stage recognitionStage() const { return m_recognitionStage; }

private:
    Stage m_recognitionStage;
};
