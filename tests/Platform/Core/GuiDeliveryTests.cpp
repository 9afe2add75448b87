/*
 * Checks that a result produced on a worker thread is applied on the GUI thread, and only while
 * its owner still lives. Both tests join the worker before they let events run, which fixes the
 * order: the call is queued first and carried out, or dropped, afterwards.
 */
#include "Platform/Core/GuiDelivery.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

TEST(GuiDelivery, AResultFromAWorkerReachesItsOwnerOnTheGuiThread)
{
    QObject owner;
    QObject *reached = nullptr;
    QThread *thread = nullptr;
    std::thread worker([owner = QPointer<QObject>(&owner), &reached, &thread] {
        deliverIfAlive(owner, [&reached, &thread](QObject &alive) {
            reached = &alive;
            thread = QThread::currentThread();
        });
    });
    // The join also makes it sound to read the plain pointers, which the worker's callback refers
    // to.
    worker.join();
    EXPECT_EQ(reached, nullptr) << "applied on the worker, or before the event loop ran";
    // Runs the event loop until the queued call arrives, for five seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached != nullptr; }, 5000));
    EXPECT_EQ(reached, &owner);
    EXPECT_EQ(thread, QThread::currentThread());
}

TEST(GuiDelivery, AResultForAnOwnerGoneMeanwhileIsDropped)
{
    auto owner = std::make_unique<QObject>();
    std::atomic<bool> applied{false};
    std::thread worker([owner = QPointer<QObject>(owner.get()), &applied] {
        deliverIfAlive(owner, [&applied](QObject &) { applied = true; });
    });
    worker.join();
    // The owner goes after the delivery was queued and before any event is handled.
    owner.reset();
    // Both calls flush what is pending, so a call that was not dropped would have run by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied);
}

} // namespace
