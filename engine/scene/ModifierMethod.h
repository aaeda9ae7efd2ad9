#pragma once
#include "engine/scene/Modifier.h"

#include <tuple>
#include <type_traits>

namespace Vantor {

// Calls a member function of an object once when it is reached: without
// an argument, with a value, or with a value passed as a constant
// reference. When the object is a node it is also the target, and the call
// is skipped once that node is gone.
template <class T, class Member, class... Stored>
class ModifierMemberCall : public Modifier {
public:
    ModifierMemberCall(T* object, Member member, Stored... value)
        : m_object(object), m_member(member), m_value(std::move(value)...)
    {
        if constexpr (std::is_polymorphic_v<T>) {
            GameNode* node = dynamic_cast<GameNode*>(object);
            m_node = node;
            if (node)
                setTarget(node);
        }
    }

    void update(int) override { finishOnUpdate(); }
    void finish() override
    {
        if (hasFinishedBit())
            return;
        Modifier::finish();
        if (!m_object || (m_node && !targetIs(m_node)))
            return;
        std::apply([this](auto&... value) { (m_object->*m_member)(value...); }, m_value);
    }
    // Objects that can be printed name themselves: "on <...> ".
    std::string toString() const override
    {
        std::string text = Modifier::toString();
        if constexpr (std::is_base_of_v<ToStringable, T>) {
            if (!isCancelled() && m_object && (!m_node || targetIs(m_node)))
                appendText(text, {"on <", m_object->toShortString(), "> "});
        }
        return text;
    }
    void cancelFor(const GameNode* node, std::size_t* visited = nullptr) override
    {
        if (!isCancelled() && m_node && m_node == node) {
            m_object = nullptr;
            setCancelled(true);
        }
        Modifier::cancelFor(node, visited);
    }

private:
    T* m_object;
    const GameNode* m_node = nullptr;
    Member m_member;
    std::tuple<Stored...> m_value;
};

template <class T>
using ModifierMethod = ModifierMemberCall<T, void (T::*)()>;
template <class T, class V>
using ModifierMethodParam = ModifierMemberCall<T, void (T::*)(V), V>;
template <class T, class V>
using ModifierMethodParamRef = ModifierMemberCall<T, void (T::*)(const V&), V>;

template <class T, class... V>
std::shared_ptr<Modifier> createMethodModifier(T* object, void (T::*member)(V...), std::decay_t<V>... value)
{
    return std::make_shared<ModifierMemberCall<T, void (T::*)(V...), std::decay_t<V>...>>(object, member,
                                                                                          std::move(value)...);
}

} // namespace Vantor
