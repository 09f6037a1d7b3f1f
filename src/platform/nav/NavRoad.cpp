/*
 * Adds a road piece to the navigation graph while it is enabled, creating the graph if needed.
 */
#include "platform/nav/NavRoad.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavGraph.h"

namespace cl {

void NavRoad::bind(Binder<NavRoad>& b) { b.field("length", &NavRoad::length).field("oneWay", &NavRoad::oneWay); }

void NavRoad::OnEnable() { NavGraph::of(engine()).roadChanged(*this, true); }

// Looks the graph up without creating one just to leave it.
void NavRoad::OnDisable() {
    if (NavGraph* g = engine().service<NavGraph>()) g->roadChanged(*this, false);
}

} // namespace cl
