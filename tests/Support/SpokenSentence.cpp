/*
 * Speaks one fixed sentence into a cached WAV, derives a video and a raw sample file from it with
 * the same silence around the speech, and scores a list of heard words against the sentence. Both
 * clips start from `spokenWav`, and its empty path on failure is passed on instead of a clip.
 */
#include "Support/SpokenSentence.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <gtest/gtest.h>

#include <vector>

namespace SpokenSentence {
namespace {

const char *const sentence = "Good morning. Today we will talk about the weather. It is going to rain in the "
                             "afternoon. Please take an umbrella when you leave the house.";
const QStringList espeakVoice{QStringLiteral("-v"), QStringLiteral("en-us+f2"), QStringLiteral("-s"),
                              QStringLiteral("130")};

/// espeak-ng's own recording (22,050 Hz mono), made once into the fixture cache under a fixed name so that
/// the clips made from it keep their cache keys.
QString spokenWav()
{
    // Holds back other threads of this process only; between processes the rename below decides.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QString folder = qEnvironmentVariable("PELLOVANE_FIXTURE_CACHE");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/pellovane-media-fixtures");
    QDir().mkpath(folder);
    // The recording is looked up by name alone, so a changed sentence, voice or speed needs a new
    // name, or the old file is used again.
    const QString path = QDir(folder).filePath(QStringLiteral("spoken-sentence-f2-130.wav"));
    if (QFile::exists(path))
        return path;
    // Written under a private name and published whole: other test processes may be reading the cache.
    const QString part = path + QStringLiteral(".part") + QString::number(QCoreApplication::applicationPid());
    const ExternalTools::Result made = ExternalTools::runOrFail(
        QStringLiteral("espeak-ng"), espeakVoice + QStringList{QStringLiteral("-w"), part, QString::fromUtf8(sentence)});
    if (!made.ok())
        return {};
    // `QFile::rename` does not overwrite, so the loser of a race drops its own copy and uses the
    // file already there.
    if (!QFile::rename(part, path))
        QFile::remove(part); // another process published it first
    return QFile::exists(path) ? path : QString();
}

QStringList paddedAudio()
{
    // `adelay` takes milliseconds (1.5 s becomes 1500), while `pad_dur` takes seconds.
    const int delayMs = int(leadingSilence() * 1000);
    return {QStringLiteral("-af"), QStringLiteral("adelay=%1:all=1,apad=pad_dur=1").arg(delayMs)};
}

} // namespace

QStringList words()
{
    // Only full stops are stripped; other punctuation added to the sentence would stay attached to
    // its word and spoil the match.
    QString text = QString::fromUtf8(sentence).toLower();
    text.remove(QLatin1Char('.'));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double leadingSilence()
{
    return 1.5;
}

QString videoClip()
{
    const QString wav = spokenWav();
    if (wav.isEmpty())
        return {};
    // The grey picture source has no end of its own, so `-shortest` stops the file with the padded
    // sound.
    return MediaFixtures::clip(QStringLiteral("spoken-sentence.mp4"),
                               QStringList{"-i", wav, "-f", "lavfi", "-i", "color=c=gray:s=64x48:r=10"} + paddedAudio()
                                   + QStringList{"-ar", "48000", "-ac", "2", "-c:a", "aac", "-c:v", "libx264",
                                                 "-pix_fmt", "yuv420p", "-shortest"});
}

QString raw16k()
{
    const QString wav = spokenWav();
    if (wav.isEmpty())
        return {};
    return MediaFixtures::clip(QStringLiteral("spoken-sentence-16k.raw"),
                               QStringList{"-i", wav} + paddedAudio()
                                   + QStringList{"-ar", "16000", "-ac", "1", "-c:a", "pcm_s16le", "-f", "s16le"});
}

// Missed words lower the share and extra ones cost nothing: 24 of the 26 words heard in order give
// about 0.92. Punctuation left on a heard word makes it a miss.
double shareHeard(const QStringList &heard)
{
    const QStringList expected = words();
    // Longest common subsequence, one row at a time.
    std::vector<int> previous(heard.size() + 1, 0);
    std::vector<int> current(heard.size() + 1, 0);
    for (const QString &word : expected) {
        for (qsizetype j = 0; j < heard.size(); ++j) {
            // A match extends the best run before both words; otherwise the better result of
            // skipping the expected or the heard word is kept. Slot 0 stays zero in both rows as
            // the base.
            current[j + 1] = word.compare(heard.at(j), Qt::CaseInsensitive) == 0
                ? previous[j] + 1
                : std::max(previous[j + 1], current[j]);
        }
        std::swap(previous, current);
    }
    // After the last swap the finished row is in `previous`; with nothing heard it holds just the
    // zero.
    return expected.isEmpty() ? 0.0 : double(previous.back()) / double(expected.size());
}

} // namespace SpokenSentence
