/*
 * Fetches the client anew each frame and rewrites the label, leaving the last figure standing
 * while either one is missing.
 */
#include "network/ShowPing.h"

#include <string>

#include "network/OnlineSession.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Label.h"

namespace arena {

void ShowPing::OnStart() { pingText = GetComponent<Label>(); }

void ShowPing::OnUpdate() {
  net::NetClient* client = online::Client();
  Label* label = pingText.Get();
  if (!client || !label) return;
  label->SetText("PING: " + std::to_string(client->RoundTripMs()));
}

}  // namespace arena
