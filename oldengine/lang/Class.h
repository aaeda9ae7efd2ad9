#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

namespace lang {

// The run-time record of a class that data files name: it registers itself
// under the class name and makes new objects of its class. Each such class
// nests one record class, named after it with "Class" appended, with a single
// static instance:
//
//     class Customer : public sprite::SpriteBase {
//     public:
//         class CustomerClass : public lang::ClassOf<Customer> {
//         public:
//             CustomerClass() : ClassOf("Customer") {}
//         };
//     };
//     Customer::CustomerClass customerClass; // in Customer.cpp
//
// A record registered later under a name shadows the earlier one until it is
// destroyed.
//
// Nothing names a record's object file but the data, so the static library
// that holds records is linked whole (qm_link_whole in its CMakeLists.txt);
// otherwise the linker would leave the record out and forName answer null.
class Class : public Object {
public:
    explicit Class(const String& name);
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;
    ~Class() override;

    // The record registered under the name, or null; no reference is passed.
    static Class* forName(const String& name);
    // A new object of the record's class, owned by the caller.
    virtual Object* newInstance() = 0;

    const String& getName() const { return m_name; }
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Class"; }

private:
    String m_name;
};

// The record of a class made with its default constructor.
template <class T>
class ClassOf : public Class {
public:
    explicit ClassOf(const char* name) : Class(String(name)) {}
    Object* newInstance() override { return new T; }
};

} // namespace lang
