/*
 * Implements a component's enabled switch, its liveness test, its printable type name and its
 * routines, which the scene's scheduler runs with the component as owner.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"

namespace arena {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene::OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && !IsBeingDestroyed() && node_ && node_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The demangled text is a malloc buffer, so it is copied here and then freed; if demangling
  // fails the raw name is used.
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled flag is not tested: a disabled component on a shown node can still start routines.
  if (!node_ || !node_->ActiveInHierarchy() || destroyed_) {
    Log::Warning(Str("routine not started: ", TypeName(), " on '", node_ ? node_->Name() : "?", "' is hidden"));
    return {};
  }
  return Scene::Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Scene::Routines().Stop(handle); }

void Component::StopAllRoutines() { Scene::Routines().StopAllOf(this); }

}  // namespace arena
