/*
 * Turns the outcome of a dispatched call into display text or into one increment of the matching
 * counter. The counters live in the current world's state, so worlds in one process keep separate
 * totals.
 */
#include "platform/net/NetCallTable.h"

#include "platform/core/World.h"

namespace arena::net {

const char* OutcomeName(CallOutcome outcome) {
  switch (outcome) {
    case CallOutcome::Handled: return "handled";
    case CallOutcome::UnknownMessage: return "unknown message";
    case CallOutcome::WrongArguments: return "wrong arguments";
    case CallOutcome::OutOfRange: return "out of range";
    case CallOutcome::WrongView: return "wrong view";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new outcome is not handled.
  return "?";
}

void CallCounters::Count(CallOutcome outcome) {
  switch (outcome) {
    case CallOutcome::Handled: ++handled; break;
    case CallOutcome::UnknownMessage: ++unknownMessage; break;
    case CallOutcome::WrongArguments: ++wrongArguments; break;
    case CallOutcome::OutOfRange: ++outOfRange; break;
    case CallOutcome::WrongView: ++wrongView; break;
  }
}

CallCounters& CallCounters::Current() { return World::Current().State<CallCounters>(); }

}  // namespace arena::net
