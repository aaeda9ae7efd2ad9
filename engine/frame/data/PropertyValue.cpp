/*
 * Holds one scalar or kept comment as text and converts it on request. The public constructors and
 * the two factories all end in the private constructor, which takes the kind. The propertyTo
 * functions all read through propertyToString(), so a missing item and a node alike reach them as
 * empty text.
 */
#include "engine/frame/data/PropertyValue.h"

#include "engine/frame/core/TextUtils.h"

#include <cstdio>

namespace Vantor {

PropertyValue::PropertyValue(PropertyKind kind, std::string typeName, std::string name, std::string text)
    : AbstractProperty(kind, std::move(typeName), std::move(name)), m_text(std::move(text))
{
}

PropertyValue::PropertyValue(std::string name, std::string text, bool untyped)
    : PropertyValue(PropertyKind::Value, untyped ? "" : "String", std::move(name), std::move(text))
{
}

PropertyValue::PropertyValue(std::string name, int value, bool untyped)
    : PropertyValue(PropertyKind::Value, untyped ? "" : "Integer", std::move(name), intToString(value))
{
}

std::shared_ptr<PropertyValue> PropertyValue::comment(const std::string& text)
{
    // Uses new because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<PropertyValue>(new PropertyValue(PropertyKind::Comment, "", text, text));
}

std::shared_ptr<PropertyValue> PropertyValue::typed(std::string name, std::string typeName, std::string text)
{
    return std::shared_ptr<PropertyValue>(
        new PropertyValue(PropertyKind::Value, std::move(typeName), std::move(name), std::move(text)));
}

std::shared_ptr<AbstractProperty> PropertyValue::clone() const { return typed(m_name, m_typeName, m_text); }

void PropertyValue::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    AbstractProperty::copyFrom(other);
    // An item of another class leaves the text unchanged.
    if (auto value = std::dynamic_pointer_cast<PropertyValue>(other))
        m_text = value->m_text;
}

std::string propertyToString(const AbstractProperty* item)
{
    // dynamic_cast gives null for a null item as well as for a node or vector, so one test covers
    // both.
    auto value = dynamic_cast<const PropertyValue*>(item);
    return value ? value->text() : std::string();
}

bool propertyToBoolean(const AbstractProperty* item)
{
    std::string text = propertyToString(item);
    return !text.empty() && text != "false";
}

int propertyToInteger(const AbstractProperty* item) { return stringToInt(propertyToString(item)); }

float propertyToFloat(const AbstractProperty* item)
{
    float result = 0;
    std::string text = propertyToString(item);
    // Text after the number is ignored: "12.5px" gives 12.5, while "px" and empty text convert
    // nothing and give 0.
    return std::sscanf(text.c_str(), "%f", &result) == 1 ? result : 0.0f;
}

double propertyToDouble(const AbstractProperty* item) { return stringToDouble(propertyToString(item)); }

} // namespace Vantor
