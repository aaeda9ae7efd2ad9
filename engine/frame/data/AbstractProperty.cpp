#include "engine/frame/data/AbstractProperty.h"

namespace Vantor {

AbstractProperty::AbstractProperty(PropertyKind kind, std::string typeName, std::string name)
    : m_kind(kind), m_typeName(std::move(typeName)), m_name(std::move(name))
{
}

void AbstractProperty::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    if (!other || other.get() == this)
        return;
    m_kind = other->m_kind;
    m_typeName = other->m_typeName;
    m_name = other->m_name;
}

} // namespace Vantor
