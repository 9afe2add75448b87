/*
 * Turns 16-bit samples into timed words with a single pocketsphinx decoder. The constructor loads
 * the model; each recognition then splits the audio into utterances and, for each one, starts a
 * stream and an utterance, feeds blocks and reads the words off the best path. The decoder holds
 * the state of the open utterance, so start and end must stay paired and recognitions on one
 * object must not overlap. Library failures become exceptions carrying the last message logged on
 * the calling thread, which is why that message is cleared before the calls.
 */
#include "Platform/Speech/PocketsphinxRecognizer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Speech/Internal/PocketsphinxHandles.h"
#include "Platform/Speech/Internal/PocketsphinxLog.h"
#include "Platform/Speech/Internal/PocketsphinxTokens.h"
#include "Platform/Speech/Internal/UtteranceSplitter.h"
#include "Platform/Speech/RecognitionError.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

// About a quarter of a second: short enough for a prompt cancel and a lively progress bar.
constexpr std::size_t blockSamples = 4096;

QString unexplained()
{
    return QStringLiteral("the recogniser gave no reason");
}

} // namespace

// Members are destroyed in reverse order, so the decoder goes before its configuration.
struct PocketsphinxRecognizer::Private {
    QString modelFolder;
    Pocketsphinx::ConfigPtr config;
    Pocketsphinx::DecoderPtr decoder;
    int frameRate = 100;

    // Call it straight after the failed library call on the same thread; clearing or another call
    // in between could lose the reason.
    [[noreturn]] void fail(const QString &operation) const
    {
        throw RecognitionError(RecognitionError::Stage::decode, modelFolder, operation,
                               PocketsphinxLog::lastError(unexplained()));
    }

    void startUtterance()
    {
        PocketsphinxLog::clearLastError();
        if (ps_start_utt(decoder.get()) < 0)
            fail(QStringLiteral("start utterance"));
    }

    /// Ends the open utterance and appends the words of its best path, timed from `startSeconds`.
    void endUtterance(QList<RecognizedWord> &words, double startSeconds)
    {
        PocketsphinxLog::clearLastError();
        if (ps_end_utt(decoder.get()) < 0)
            fail(QStringLiteral("end utterance"));
        // When there is no best path the iterator is null and no words are added.
        for (Pocketsphinx::SegmentPtr segment(ps_seg_iter(decoder.get())); segment;
             Pocketsphinx::advance(segment)) {
            const std::optional<QString> word =
                PocketsphinxTokens::wordOf(QString::fromUtf8(ps_seg_word(segment.get())));
            // Skipping a marker does not shift later words, since frame numbers count from the
            // utterance's start.
            if (!word)
                continue;
            int firstFrame = 0;
            int lastFrame = 0;
            ps_seg_frames(segment.get(), &firstFrame, &lastFrame);
            // The last frame is inclusive, hence the + 1: at 100 frames per second, frames 50 to
            // 79 of an utterance starting at 12 s span 12.5 s to 12.8 s.
            words.append({*word, startSeconds + double(firstFrame) / frameRate,
                          startSeconds + double(lastFrame + 1) / frameRate});
        }
    }
};

PocketsphinxRecognizer::PocketsphinxRecognizer(const PocketsphinxModel &model) : d(std::make_unique<Private>())
{
    PocketsphinxLog::install();
    PocketsphinxLog::clearLastError();
    d->modelFolder = model.acousticModelFolder;
    // Named variables, because the pointers passed below must stay valid during the call.
    const QByteArray acousticModel = QFile::encodeName(model.acousticModelFolder);
    const QByteArray languageModel = QFile::encodeName(model.languageModelFile);
    const QByteArray dictionary = QFile::encodeName(model.dictionaryFile);
    d->config.reset(cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticModel.constData(), "-lm",
                                languageModel.constData(), "-dict", dictionary.constData(),
                                // Every frame is kept so that frame numbers are times; pauses are found
                                // by the utterance splitter instead.
                                "-remove_silence", "no", static_cast<const char *>(nullptr)));
    if (!d->config)
        throw RecognitionError(RecognitionError::Stage::load, d->modelFolder, QStringLiteral("configure decoder"),
                               PocketsphinxLog::lastError(unexplained()));
    d->decoder.reset(ps_init(d->config.get()));
    if (!d->decoder)
        throw RecognitionError(RecognitionError::Stage::load, d->modelFolder, QStringLiteral("load model"),
                               PocketsphinxLog::lastError(unexplained()));
    // The rate is a divisor in `endUtterance`, so it is kept at 1 or more.
    d->frameRate = std::max(1, int(cmd_ln_int32_r(d->config.get(), "-frate")));
}

PocketsphinxRecognizer::PocketsphinxRecognizer(PocketsphinxRecognizer &&) noexcept = default;
PocketsphinxRecognizer &PocketsphinxRecognizer::operator=(PocketsphinxRecognizer &&) noexcept = default;
PocketsphinxRecognizer::~PocketsphinxRecognizer() = default;

QList<RecognizedWord> PocketsphinxRecognizer::recognize(std::span<const std::int16_t> samples,
                                                        const CancelToken &cancel,
                                                        const std::function<void(double)> &progress)
{
    // An utterance left open (by a cancel or a failure) would make the next one's start fail.
    struct OpenUtterance {
        // Set only while an utterance is open, so the destructor acts just when an exception
        // leaves the block loop. It ignores the result, as throwing during unwinding would end the
        // process.
        ps_decoder_t *decoder = nullptr;
        ~OpenUtterance()
        {
            if (decoder)
                ps_end_utt(decoder);
        }
    } open;

    QList<RecognizedWord> words;
    // With the two ends added, neighbouring bounds delimit the utterances: 640000 samples with one
    // cut at 200000 give 0, 200000, 640000.
    std::vector<std::size_t> bounds = UtteranceSplitter::cuts(samples, sampleRate);
    bounds.insert(bounds.begin(), 0);
    bounds.push_back(samples.size());
    // Empty input gives the bounds 0 and 0, so the second condition skips decoding.
    for (std::size_t u = 0; u + 1 < bounds.size() && bounds[u] < bounds[u + 1]; ++u) {
        cancel.throwIfCancelled();
        // Each utterance is its own stream, so its frames count from its first sample.
        PocketsphinxLog::clearLastError();
        if (ps_start_stream(d->decoder.get()) < 0)
            d->fail(QStringLiteral("start stream"));
        d->startUtterance();
        open.decoder = d->decoder.get();
        for (std::size_t offset = bounds[u]; offset < bounds[u + 1]; offset += blockSamples) {
            cancel.throwIfCancelled();
            // The last block takes the rest: 10000 samples go in as 4096, 4096 and 1808.
            const std::size_t count = std::min(blockSamples, bounds[u + 1] - offset);
            PocketsphinxLog::clearLastError();
            // The two flags ask for the search to run as audio arrives and say that a block is not
            // the whole utterance.
            if (ps_process_raw(d->decoder.get(), samples.data() + offset, count, FALSE, FALSE) < 0)
                d->fail(QStringLiteral("recognise audio"));
            // The final block is left out, so 1.0 is reported only after the last words are
            // collected.
            if (progress && offset + count < samples.size())
                progress(double(offset + count) / double(samples.size()));
        }
        // Cleared first, so that a failure in `endUtterance` does not end the utterance twice.
        open.decoder = nullptr;
        d->endUtterance(words, double(bounds[u]) / sampleRate);
    }
    // A cancel during the last utterance still discards the result.
    cancel.throwIfCancelled();
    if (progress)
        progress(1.0);
    return words;
}
