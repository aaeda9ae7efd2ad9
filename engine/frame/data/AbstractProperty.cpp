#include "engine/frame/data/AbstractProperty.h"

#include <unordered_set>

namespace Vantor {

namespace {

// The items the applySetup walk of this thread has met; null between walks.
thread_local std::unordered_set<const AbstractProperty*>* gSetupWalk = nullptr;

} // namespace

AbstractProperty::SetupWalkStep::SetupWalkStep(const AbstractProperty& item)
{
    if (!gSetupWalk) {
        gSetupWalk = new std::unordered_set<const AbstractProperty*>();
        m_outermost = true;
    }
    m_first = gSetupWalk->insert(&item).second;
}

AbstractProperty::SetupWalkStep::~SetupWalkStep()
{
    if (m_outermost) {
        delete gSetupWalk;
        gSetupWalk = nullptr;
    }
}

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
