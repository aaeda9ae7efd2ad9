#include "engine/frame/data/AbstractProperty.h"

#include <unordered_set>
#include <utility>

namespace Vantor {

namespace {

// The applySetup walk of this thread: the items it has met and how many
// steps are under way. Null between walks.
struct SetupWalk {
    std::unordered_set<const AbstractProperty*> met;
    int steps = 0;
    std::size_t work = 0; // parts looked at
    bool cut = false; // the bound was reached and told
};
thread_local SetupWalk* gSetupWalk = nullptr;

} // namespace

AbstractProperty::SetupWalkStep::SetupWalkStep(const AbstractProperty& item)
{
    if (!gSetupWalk) {
        gSetupWalk = new SetupWalk();
        m_outermost = true;
    }
    m_depth = gSetupWalk->steps++;
    m_first = gSetupWalk->met.insert(&item).second;
}

AbstractProperty::SetupWalkStep::~SetupWalkStep()
{
    --gSetupWalk->steps;
    if (m_outermost) {
        delete gSetupWalk;
        gSetupWalk = nullptr;
    }
}

bool AbstractProperty::SetupWalkStep::spend(std::size_t parts) const
{
    gSetupWalk->work += parts;
    return gSetupWalk->work <= kMaxWork;
}

bool AbstractProperty::SetupWalkStep::firstCut() const { return !std::exchange(gSetupWalk->cut, true); }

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
