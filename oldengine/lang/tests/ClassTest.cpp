/*
 * Checks a name lookup that answers with the record objects themselves: a record can be found from
 * its construction to its destruction and makes objects of its class through newInstance. The
 * records are locals, so each test takes its own out again.
 */
#include "oldengine/lang/Class.h"

#include <gtest/gtest.h>

using lang::Class;
using lang::String;

namespace {

class Customer : public lang::Object {
public:
    const char* getClassName() const override { return "Customer"; }

    class CustomerClass : public lang::ClassOf<Customer> {
    public:
        CustomerClass() : ClassOf("Customer") {}
    };
};

class Visitor : public lang::Object {
public:
    const char* getClassName() const override { return "Visitor"; }
};

} // namespace

TEST(Class, CreatesObjectsByName)
{
    Customer::CustomerClass record;
    Class* found = Class::forName(String("Customer"));
    // Ends the test on a mismatch, as the lines below dereference found.
    ASSERT_EQ(found, &record);
    EXPECT_STREQ(found->getClassName(), "Class");
    EXPECT_TRUE(found->isInstanceOf("Object"));
    lang::Object* made = found->newInstance();
    EXPECT_STREQ(made->getClassName(), "Customer");
    // The caller gets the only reference, so the release below deletes the object.
    EXPECT_EQ(made->getReferenceCount(), 1);
    made->release();
}

TEST(Class, UnknownNamesGiveNull)
{
    EXPECT_EQ(Class::forName(String("Nobody")), nullptr);
    Customer::CustomerClass record;
    // Even with Customer registered, a name in another case does not match.
    EXPECT_EQ(Class::forName(String("customer")), nullptr);
}

TEST(Class, LaterRecordShadowsAnEarlierOneUntilItGoes)
{
    Customer::CustomerClass earlier;
    {
        // Registered under the other class's name, so that two living records compete for one
        // name.
        lang::ClassOf<Visitor> later("Customer");
        EXPECT_EQ(Class::forName(String("Customer")), &later);
    }
    EXPECT_EQ(Class::forName(String("Customer")), &earlier);
}

TEST(Class, TableGoesWithTheLastRecordAndComesBackWithTheNext)
{
    {
        Customer::CustomerClass record;
    }
    EXPECT_EQ(Class::forName(String("Customer")), nullptr);
    Customer::CustomerClass again;
    EXPECT_EQ(Class::forName(String("Customer")), &again);
}
