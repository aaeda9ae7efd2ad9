/*
 * Checks the delivery rules of MessageSender and the deferred editing of TransactionVector.
 * Recorders on a bus append to one shared log, so a single comparison shows who heard which
 * message and in what order. Reactions run inside onMessage and change the bus or its listeners in
 * mid-delivery, which is how the re-entrant cases arise. Each log is declared before the recorders
 * that refer to it.
 */
#include "engine/frame/runtime/MessageSender.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using Log = std::vector<std::string>;

// Records "<name><type>" for every message and runs an optional reaction.
class Recorder : public iMessageListener {
public:
    Recorder(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    void onMessage(const Message& message) override
    {
        // The entry is written before the reaction runs, so whatever the reaction sets off can
        // only appear later in the log.
        m_log.push_back(m_name + std::to_string(message.type()));
        if (react)
            react(message);
    }

    std::function<void(const Message&)> react;

private:
    std::string m_name;
    // Held by reference: the log must outlive the recorder.
    Log& m_log;
};

TEST(MessageSender, DeliversServicesFirstThenSelfRegisteredInOrder)
{
    Log log;
    MessageSender bus;
    Recorder scene("S", log);
    auto service1 = std::make_shared<Recorder>("A", log);
    auto service2 = std::make_shared<Recorder>("B", log);
    // Registered first as a plain pointer, yet expected last: listeners added through a shared_ptr
    // are served before it.
    bus.addListener(&scene);
    bus.addListener(service1);
    bus.addListener(service2);
    bus.addListener(service1); // already there
    bus.addListener(&scene);
    bus.send(Message(9));
    EXPECT_EQ(log, (Log{"A9", "B9", "S9"}));
}

TEST(MessageSender, QueuesSendsMadeDuringDelivery)
{
    Log log;
    MessageSender bus;
    auto a = std::make_shared<Recorder>("A", log);
    auto b = std::make_shared<Recorder>("B", log);
    // The type check matters because messages 2 and 3 come back to this same recorder. Nested
    // delivery would log A2 before B1; the expected order lets message 1 reach everyone first.
    a->react = [&](const Message& m) {
        if (m.type() == 1) {
            bus.send(Message(2));
            bus.send(Message(3));
        }
    };
    bus.addListener(a);
    bus.addListener(b);
    bus.send(Message(1));
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2", "A3", "B3"}));
}

TEST(MessageSender, ListChangesDuringDeliveryTakeEffectAfterIt)
{
    Log log;
    MessageSender bus;
    auto a = std::make_shared<Recorder>("A", log);
    auto b = std::make_shared<Recorder>("B", log);
    auto late = std::make_shared<Recorder>("L", log);
    Recorder lateScene("M", log);
    a->react = [&](const Message& m) {
        if (m.type() != 1)
            return;
        bus.addListener(late);
        bus.addListener(&lateScene);
        bus.removeListener(b.get());
        // Message 2 joins the delivery already running, so it still goes to the old list: B2 is
        // logged, L2 and M2 are not.
        bus.send(Message(2));
    };
    bus.addListener(a);
    bus.addListener(b);
    bus.send(Message(1));
    // b still hears the whole run; the new listeners hear none of it.
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2"}));

    log.clear();
    bus.send(Message(3));
    EXPECT_EQ(log, (Log{"A3", "L3", "M3"}));
}

TEST(MessageSender, GoneListenersAreSkippedAndDropped)
{
    Log log;
    MessageSender bus;
    auto service = std::make_shared<Recorder>("A", log);
    auto first = std::make_shared<Recorder>("F", log);
    auto victim = std::make_unique<Recorder>("V", log);
    bus.addListener(first);
    bus.addListener(service);
    bus.addListener(victim.get());
    service.reset(); // destroyed without unregistering
    // Destroyed during a delivery that still has it in the list.
    first->react = [&](const Message&) { victim.reset(); };
    // The shared recorder runs first and destroys the victim before its turn, so neither A1 nor V1
    // may appear.
    bus.send(Message(1));
    EXPECT_EQ(log, (Log{"F1"}));

    // A new listener built where a gone one was is a new registration.
    first->react = nullptr;
    log.clear();
    // Raw storage puts both recorders at the same address, so comparing pointers alone would take
    // the second for the first.
    alignas(Recorder) unsigned char storage[sizeof(Recorder)];
    auto* old = new (storage) Recorder("O", log);
    bus.addListener(old);
    old->~Recorder();
    auto* reborn = new (storage) Recorder("R", log);
    bus.addListener(reborn);
    bus.send(Message(2));
    EXPECT_EQ(log, (Log{"F2", "R2"}));
    // Placement new leaves destruction to the caller; the array would go out of scope without
    // running it.
    reborn->~Recorder();
}

TEST(MessageSender, PayloadIsSharedAndTyped)
{
    MessageSender bus;
    Log log;
    auto vetoer = std::make_shared<Recorder>("V", log);
    vetoer->react = [](const Message& m) {
        if (auto request = m.dataAs<CancelMessage>())
            request->cancel = true;
    };
    bus.addListener(vetoer);
    auto request = std::make_shared<CancelMessage>();
    // Sender and listener share one payload object, so the veto can be read back after the send.
    bus.send(Message(kMsgCloseRequested, request));
    EXPECT_TRUE(request->cancel);

    Message active(kMsgActivationChanged, std::make_shared<TemplateMessageData<bool>>(true));
    ASSERT_TRUE(Message::boolData(active));
    EXPECT_TRUE(Message::boolData(active)->value);
    EXPECT_FALSE(Message::boolData(Message(kMsgWindowRestored)));
    // A payload of another type gives an empty result, just like the missing payload above.
    EXPECT_FALSE(Message::boolData(Message(kMsgCloseRequested, request)));
    EXPECT_FALSE(ScrollMessageData(-1.5f).up);
    EXPECT_FLOAT_EQ(ScrollMessageData(-1.5f).magnitude, 1.5f);
}

TEST(TransactionVector, AppliesDeferredChangesInOrderAfterTheLastWalk)
{
    TransactionVector<int> list;
    list.add(1);
    list.add(2);
    {
        TransactionVector<int>::Walk outer(list);
        {
            TransactionVector<int>::Walk inner(list);
            list.remove(1);
            list.addUnique(2);
            list.add(3);
        }
        EXPECT_EQ(list.items(), (VtVector<int>{1, 2}));
        // Queued changes replay in call order: {1, 2} loses 1, keeps its single 2 and gains 3,
        // then this removal drops 3 and the next line puts it back, giving {2, 3}.
        list.remove(3);
        list.addUnique(3);
    }
    EXPECT_EQ(list.items(), (VtVector<int>{2, 3}));
}

} // namespace
} // namespace Vantor
