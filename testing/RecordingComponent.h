#pragma once
#include <cstdint>
#include <vector>

namespace window_test {

// The kind and fields of an event a component's hook got.
struct SeenEvent {
    int32_t kind, x, y, modifiers, key, count;
};

// A component of either window layer (ComponentT, its event class EventT
// and the event's kind field) that records every mouse and key event its
// hooks get and takes it.
template <class ComponentT, class EventT, int32_t EventT::*Kind>
class RecordingComponent : public ComponentT {
public:
    bool mouseDown(EventT* e, int32_t, int32_t) override { return record(e); }
    bool mouseUp(EventT* e, int32_t, int32_t) override { return record(e); }
    bool mouseMove(EventT* e, int32_t, int32_t) override { return record(e); }
    bool mouseDrag(EventT* e, int32_t, int32_t) override { return record(e); }
    bool keyDown(EventT* e, int32_t) override { return record(e); }
    bool keyUp(EventT* e, int32_t) override { return record(e); }

    std::vector<SeenEvent> seen;

private:
    bool record(EventT* e)
    {
        seen.push_back({e->*Kind, e->x, e->y, e->modifiers, e->key, e->count});
        return true;
    }
};

} // namespace window_test
