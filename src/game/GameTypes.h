#pragma once

namespace cl {

class Engine;
class TypeRegistry;

// Every behaviour type of the game, by the name scene files use.
void registerGameTypes(TypeRegistry& types);

// An engine with the platform's and the game's types registered and its services installed:
// what the runner, the windowed game and the tests start from.
struct GameSetup;

} // namespace cl
