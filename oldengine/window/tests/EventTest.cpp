/*
 * Checks which argument of an event's two constructors ends up as source and which as target, that
 * an event holds a reference to the command only while it lives, and that a receiver's links read
 * null once the receiver is gone.
 */
#include "oldengine/window/Event.h"
#include "oldengine/lang/String.h"
#include "oldengine/window/Receiver.h"

#include <gtest/gtest.h>

namespace {

class CountingReceiver : public lang::Object, public window::Receiver {
public:
    bool receive(window::Event*) override
    {
        ++received;
        return true;
    }
    int received = 0;
};

} // namespace

TEST(Event, BothFormsHoldTheirObjects)
{
    auto* command = new lang::String("done");
    auto* sender = new lang::String("sender");
    {
        window::Event windowForm(sender, command, window::Event::mousePressed);
        window::Event commandForm(sender, window::Event::command, command);
        EXPECT_EQ(windowForm.source, sender);
        EXPECT_EQ(windowForm.target, command);
        EXPECT_EQ(commandForm.source, command);
        EXPECT_EQ(commandForm.target, sender);
        EXPECT_EQ(commandForm.id, 7);
        EXPECT_EQ(commandForm.x, 0);
        EXPECT_EQ(commandForm.count, 0);
        // One reference belongs to the test and one to each event. Leaving the block destroys both
        // events, so the count falls back to 1.
        EXPECT_EQ(command->getReferenceCount(), 3);
    }
    EXPECT_EQ(command->getReferenceCount(), 1);
    command->release();
    sender->release();
}

TEST(ReceiverLink, EmptiesWhenTheReceiverGoes)
{
    auto* receiver = new CountingReceiver;
    window::ReceiverLink link = receiver->link();
    // Copied while the receiver lives, so the release must empty both links.
    const window::ReceiverLink copy = link;
    EXPECT_EQ(link.get(), receiver);
    EXPECT_EQ(receiver->getReferenceCount(), 1); // a link keeps nothing alive
    receiver->release();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(window::ReceiverLink().get(), nullptr);
}
