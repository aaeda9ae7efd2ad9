// A game's own class, made by name from its data and named by no code.
#include "oldengine/lang/Class.h"

namespace {

class GameCustomer : public lang::Object {
public:
    const char* getClassName() const override { return "GameCustomer"; }

    class GameCustomerClass : public lang::ClassOf<GameCustomer> {
    public:
        GameCustomerClass() : ClassOf("GameCustomer") {}
    };
};

GameCustomer::GameCustomerClass gameCustomerClass;

} // namespace
