/*
 * Keeps the one observer record and hands it out by reference.
 */
#include "board/Observers.h"

#include <utility>

namespace {
GameObservers g_observers;
}  // namespace

void SetGameObservers(GameObservers observers) { g_observers = std::move(observers); }
const GameObservers& Observers() { return g_observers; }
