/*
 * Wraps the llama.cpp model with a single-shot timer that drops the weights once no session has
 * been made for a while. Each `makeSession` queues a restart of that timer, and its timeout
 * releases the weights and announces it.
 */
#include "App/Intelligence/ResidentLanguageModel.h"

#include <QMetaObject>
#include <QTimer>

std::chrono::milliseconds ResidentLanguageModel::defaultIdleRelease()
{
    return std::chrono::minutes(5);
}

ResidentLanguageModel::ResidentLanguageModel(LlamaLanguageModel::PathSource modelPath,
                                             std::chrono::milliseconds idleRelease,
                                             LlamaLanguageModel::Limits limits, QObject *parent)
    : QObject(parent), m_model(std::move(modelPath), limits), m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    // Starting a running timer begins the full wait again: with five minutes, sessions at 0 and 3
    // minutes lead to a release at 8.
    m_idle->setInterval(idleRelease);
    connect(m_idle, &QTimer::timeout, this, [this] {
        // The wait can end with no weights held; then nothing is announced.
        if (!m_model.hasWeights())
            return;
        m_model.releaseWeights();
        Q_EMIT weightsReleased();
    });
}

LanguageModelAvailability ResidentLanguageModel::availability() const
{
    return m_model.availability();
}

std::unique_ptr<LanguageSession> ResidentLanguageModel::makeSession(const QString &instructions)
{
    std::unique_ptr<LanguageSession> session = m_model.makeSession(instructions);
    // Sessions are made on workers; the wait restarts on the GUI thread, where the timer lives.
    QMetaObject::invokeMethod(this, [this] { m_idle->start(); }, Qt::QueuedConnection);
    return session;
}
