#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace cl {

class GameObject;

// One authored call: an operation of a component on a scene object, with a fixed argument or,
// when none is authored, the argument the event is raised with (a toggle's state, a value).
struct EventCall {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    Arg arg;
    bool dynamic = true;  // no authored argument: pass the raised one
};

// An authored event: an ordered list of calls raised as a whole. Code may add listeners too.
class Event {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void(const Arg&)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Calls whose target was removed are skipped; a missing component is logged.
    void Invoke(const Arg& raised = {}) const;
    bool empty() const { return calls.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

} // namespace cl
