#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

namespace lang {

// The error the engine throws, by pointer, on misuse and input failures:
//     throw new lang::Exception("Index out of range");
// Whoever catches it owns it, shows or records its text, and releases it.
class Exception : public Object {
public:
    explicit Exception(const String& message) : m_message(message) {}
    explicit Exception(const char* message) : m_message(message) {}

    const String& getMessage() const { return m_message; }
    String* toString() const override { return new String(m_message); }
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Exception"; }

private:
    String m_message;
};

} // namespace lang
