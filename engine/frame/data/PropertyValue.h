#pragma once
#include "engine/frame/data/AbstractProperty.h"

#include <memory>
#include <string>

namespace Vantor {

// A scalar. Every scalar is kept as text and converted when read, so a value
// written as "Integer" reads as a boolean or a text just as well.
class PropertyValue : public AbstractProperty {
public:
    // typeName "String" ("Integer" for a number), empty when untyped.
    PropertyValue(std::string name, std::string text, bool untyped = false);
    PropertyValue(std::string name, int value, bool untyped = false);
    // A kept XML comment: its text is also its name.
    static std::shared_ptr<PropertyValue> comment(const std::string& text);
    // A value with any type name.
    static std::shared_ptr<PropertyValue> typed(std::string name, std::string typeName, std::string text);

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

    std::string toString() const override { return m_text; }
    std::shared_ptr<AbstractProperty> clone() const override;
    void copyFrom(const std::shared_ptr<AbstractProperty>& other) override;
    void applySetup(const DataManager&) override {}

private:
    PropertyValue(PropertyKind kind, std::string typeName, std::string name, std::string text);

    std::string m_text;
};

using PropertyValuePtr = std::shared_ptr<PropertyValue>;

// Conversions of one value item. A missing item or one that is not a value
// reads as empty text, 0 or false.
std::string propertyToString(const AbstractProperty* item);
// True for a non-empty text other than exactly "false" (so "0" is true).
bool propertyToBoolean(const AbstractProperty* item);
// "#ff" and "0x1A" are hexadecimal, anything else decimal.
int propertyToInteger(const AbstractProperty* item);
// The leading number of the text; 0 when it begins with none.
float propertyToFloat(const AbstractProperty* item);
double propertyToDouble(const AbstractProperty* item);

} // namespace Vantor
