/*
 * Measures frame time level by level, going down from the starting level, and stores the first
 * level that passes. Start puts the probe on a persistent node, and OnUpdate does the timing until
 * Finish saves the result or Cancel drops it. Setting reads the instance's level while it exists,
 * so registration decides which level is on screen.
 */
#include "settings/QualityProbe.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "save/PrefsKeys.h"
#include "save/SaveData.h"
#include "settings/QualityLevels.h"
#include "settings/Setting.h"

namespace arena {

bool QualityProbe::Start() {
  if (!allowed) return false;
  // A scene that starts during a measurement joins the running probe instead of beginning a second
  // one.
  if (Instance) return true;
  Node* node = Node::Create("QualityProbe");
  node->SetPersistent(true);
  node->AddComponent<QualityProbe>();
  return true;
}

void QualityProbe::Cancel() {
  if (QualityProbe* probe = Instance) {
    // Unregistered before the node is destroyed, so code that runs right after Cancel no longer
    // finds a probe.
    probe->UnregisterInstance();
    Destroy(probe->GetNode());
  }
}

void QualityProbe::OnCreate() { RegisterInstance(); }

void QualityProbe::OnStart() { QualityLevels::Apply(level); }

void QualityProbe::OnDestroy() { UnregisterInstance(); }

void QualityProbe::OnUpdate() {
  if (Instance.Get() != this) return;
  if (SaveData::IsFlagSet(PrefsKeys::FirstQuality)) {  // chosen elsewhere meanwhile
    Cancel();
    return;
  }
  const float dt = Time::UnscaledDeltaTime();
  elapsed_ += dt;
  // Frames up to the warm-up limit are left out of the average, which keeps the cost of switching
  // levels from counting.
  if (elapsed_ <= kWarmUpSeconds) return;
  measured_ += dt;
  ++frames_;
  if (measured_ < kMeasureSeconds) return;
  const float average = measured_ / static_cast<float>(frames_);
  Log::Info(Str("quality ", level, ": ", average * 1000.0f, " ms a frame"));
  // The limit is 1/60 s times 1.1, about 18.3 ms: an average of 16.7 ms passes and 20 ms steps
  // down. Level 0 is accepted at any speed, as nothing lies below it.
  if (Passes(average) || level == 0) {
    Finish(level);
    return;
  }
  --level;
  QualityLevels::Apply(level);
  // Clearing elapsed_ as well gives the new level its own warm-up.
  elapsed_ = measured_ = 0.0f;
  frames_ = 0;
}

void QualityProbe::Finish(int chosen) {
  // Stored before the panels refresh, because their marks are drawn from the preference.
  Prefs::SetInt(PrefsKeys::Quality, chosen);
  SaveData::SetFlag(PrefsKeys::FirstQuality);
  for (Setting* s : FindAll<Setting>()) s->RefreshQuality();
  QualityLevels::Apply(chosen);
  Cancel();
}

std::string QualityProbe::DumpState() const { return "measuring level " + std::to_string(level); }

}  // namespace arena
