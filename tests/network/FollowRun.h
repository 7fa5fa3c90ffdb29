#pragma once
// Two "Solo Mode" game clients in one process: Ann's fighter runs a square of straight runs
// and quarter turns at its full speed while Bob's copy of it follows through the state
// stream, under the network's latency and state loss. Measures the copy's distance to Ann's
// fighter at the same moment, to the path Ann ran, and at rest after the run; counts the
// bytes Ann sends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "fighters/Player.h"
#include "match/GameManager.h"
#include "platform/core/Node.h"
#include "platform/net/NetMessages.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "server/RoomServer.h"
#include "tests/support/GameClients.h"

namespace arena::test {

struct FollowResult {
  bool met = false;
  float meanError = 0, p95Error = 0;          // to the owner at the same moment, metres
  float meanPathError = 0, p95PathError = 0;  // to the nearest point of the path run, metres
  float finalError = 0;                       // 1.5 s after the owner stopped
  float runSpeed = 0;                         // metres per second
  double stateBytesPerSecond = 0;             // the owner's stream messages as they reach the server
  double callBytesPerSecond = 0;              // the owner's calls in the same time
};

inline float Percentile(std::vector<float> v, float p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<float>(v.size())))];
}

inline FollowResult RunFollow(uint32_t latencyMs, double loss, uint64_t seed, float runSeconds = 12.0f) {
  GameClients::Options options;
  options.network.latencyMs = latencyMs;
  options.network.stateLoss = loss;
  options.network.seed = seed;
  options.seed = seed;
  GameClients game(options);
  auto enter = [&](const char* name) -> GameClient& {
    GameClient& c = game.Add(name);
    c.MakeCurrent();
    SaveData::SeedMainMenu();
    Prefs::SetString(PrefsKeys::TypeGame, "Solo Mode");
    Prefs::SetString(PrefsKeys::NamePlayer, name);
    c.LoadScene("Gameplay");
    return c;
  };
  auto seconds = [&](float s) { game.Step(static_cast<int>(s / game.FrameTime() + 0.5f)); };
  GameClient& a = enter("Ann");
  seconds(1.5f);
  GameClient& b = enter("Bob");
  seconds(4.0f);

  FollowResult r;
  Player* ann = a.With([]() -> Player* { return GameManager::Instance->mainPlayer.Get(); });
  Player* copy = b.With([]() -> Player* {
    for (Player* p : FindAll<Player>())
      if (p->namePlayer == "Ann") return p;
    return nullptr;
  });
  if (!ann || !copy) return r;
  r.met = true;
  a.With([&] {
    GameManager::Instance->statusGame = GameManager::StatusGame::Playing;
    ann->isImmortal = false;
  });

  const auto& metrics = game.Network().Server().Metrics();
  const uint8_t kState = static_cast<uint8_t>(net::MsgType::State), kCall = static_cast<uint8_t>(net::MsgType::Call);
  auto bytesIn = [&](uint8_t type) { return static_cast<double>(metrics.BytesIn(type)); };
  const double state0 = bytesIn(kState), call0 = bytesIn(kCall);

  std::vector<glm::vec3> path;
  std::vector<float> errors, pathErrors;
  const int frames = static_cast<int>(runSeconds / game.FrameTime());
  const float cycle = 1.45f;  // 1 s straight, then about a quarter turn
  a.With([&] { ann->OnPointerDownRun(); });
  for (int f = 0; f < frames; ++f) {
    const float t = static_cast<float>(f) * game.FrameTime();
    const bool turning = std::fmod(t, cycle) > 1.0f;
    a.With([&] {
      if (turning && ann->h == 0) ann->OnPointerDownRotateLeft();
      if (!turning && ann->h != 0) ann->OnPointerUpRotateLeft();
    });
    game.Step(1);
    const glm::vec3 truth = a.With([&] { return ann->GetNode()->Position(); });
    const glm::vec3 seen = b.With([&] { return copy->GetNode()->Position(); });
    path.push_back(truth);
    if (t < 1.0f) continue;  // from full speed on
    errors.push_back(glm::distance(truth, seen));
    float nearest = 1e9f;
    for (size_t i = path.size() > 240 ? path.size() - 240 : 0; i + 1 < path.size(); ++i) {
      const glm::vec3 p0 = path[i], p1 = path[i + 1], d = p1 - p0;
      const float len2 = glm::dot(d, d);
      const float u = len2 > 0 ? std::clamp(glm::dot(seen - p0, d) / len2, 0.0f, 1.0f) : 0.0f;
      nearest = std::min(nearest, glm::distance(seen, p0 + d * u));
    }
    pathErrors.push_back(nearest);
  }
  const double elapsed = static_cast<double>(frames) * game.FrameTime();
  r.stateBytesPerSecond = (bytesIn(kState) - state0) / elapsed;
  r.callBytesPerSecond = (bytesIn(kCall) - call0) / elapsed;
  r.runSpeed = a.With([&] { return ann->speedRun; });
  a.With([&] {
    ann->OnPointerUpRun();
    ann->OnPointerUpRotateLeft();
  });
  // Released, the fighter slides until friction stops it; then the copy has 1.5 s to settle.
  for (int i = 0; i < 600; ++i) {
    const float speed = a.With([&] {
      auto* body = ann->GetComponent<Rigidbody>();
      return body ? glm::length(body->Velocity()) : 0.0f;
    });
    if (speed < 0.05f) break;
    game.Step(1);
  }
  seconds(1.5f);
  r.finalError = glm::distance(a.With([&] { return ann->GetNode()->Position(); }),
                               b.With([&] { return copy->GetNode()->Position(); }));
  float sum = 0;
  for (float e : errors) sum += e;
  r.meanError = errors.empty() ? 0 : sum / static_cast<float>(errors.size());
  r.p95Error = Percentile(errors, 0.95f);
  sum = 0;
  for (float e : pathErrors) sum += e;
  r.meanPathError = pathErrors.empty() ? 0 : sum / static_cast<float>(pathErrors.size());
  r.p95PathError = Percentile(pathErrors, 0.95f);
  return r;
}

}  // namespace arena::test
