#pragma once
// Who writes and who reads the state stream of a view: for an instantiated object its owner
// writes and every other client reads; for a scene object the master client writes when it
// owns the view, and a client that is neither master nor owner reads.
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"

namespace arena::StreamAuthority {

inline bool Writes(const NetworkView* view) {
  if (!view || !view->Service()) return false;
  if (!view->IsSceneView()) return view->IsMine();
  return view->Service()->Client().IsMasterClient() && view->IsMine();
}

inline bool Reads(const NetworkView* view) {
  if (!view || !view->Service()) return false;
  if (!view->IsSceneView()) return !view->IsMine();
  return !view->Service()->Client().IsMasterClient() && !view->IsMine();
}

}  // namespace arena::StreamAuthority
