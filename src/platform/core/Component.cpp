/*
 * Forwards a component's requests to its engine, which holds the dispatch lists, the scheduled
 * calls and the running tasks; the component keeps only its own flags. The owner and engine
 * pointers must be set before these methods are used.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace cl {

Component::~Component() {
    // Normally off every list by now; a component freed while listed must not be called later.
    if (listed_) owner_->engine().unlist(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::typeName() const {
    static const std::string unknown = "(unbound component)";
    return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, so isActiveAndEnabled() already gives the new answer
    // during that call.
    enabled_ = on;
    engine().enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view op, float delaySeconds) {
    engine().invoke(*this, op, Time::toUs(delaySeconds), 0);
}

void Component::InvokeRepeating(std::string_view op, float firstSeconds, float periodSeconds) {
    // A period is raised to at least 1 microsecond, since 0 is what Invoke passes for a single
    // call.
    engine().invoke(*this, op, Time::toUs(firstSeconds), std::max<std::int64_t>(Time::toUs(periodSeconds), 1));
}

void Component::CancelInvoke() { engine().scheduler().cancel(this); }
void Component::CancelInvoke(std::string_view op) { engine().scheduler().cancel(this, op); }
bool Component::IsInvoking(std::string_view op) const { return engine().scheduler().pending(this, op); }

void Component::StartCoroutine(Task task) { engine().startTask(*this, std::move(task)); }
void Component::StopAllCoroutines() { engine().stopTasks(*this); }

} // namespace cl
