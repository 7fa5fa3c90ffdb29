/*
 * Forwards each static preference call to the store that Current() picks for the current world.
 * The choice is made anew on every call, so installing a store or switching worlds takes effect at
 * the next one.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"

#include <memory>

#include "platform/core/World.h"

namespace {

// Each world (each game client) has its own in-memory store and its own installed one.
struct InMemoryPrefs {
  std::unique_ptr<PrefsStore> store = PrefsStore::CreateInMemory();
};

}  // namespace

void Prefs::Install(PrefsStore* store) { arena::World::Current().Set<PrefsStore>(store); }

void Prefs::Uninstall(const PrefsStore* store) {
  // Not limited to the current world, since the store may have been installed while another one
  // was current. Null is ignored.
  if (store) arena::World::ClearEverywhere<PrefsStore>(store);
}

PrefsStore& Prefs::Current() {
  arena::World& world = arena::World::Current();
  // An installed store hides the in-memory one, and no values are copied between them.
  if (PrefsStore* installed = world.Find<PrefsStore>()) return *installed;
  return *world.State<InMemoryPrefs>().store;
}

int Prefs::GetInt(const std::string& key) { return Current().GetInt(key); }
float Prefs::GetFloat(const std::string& key) { return Current().GetFloat(key); }
std::string Prefs::GetString(const std::string& key) { return Current().GetString(key); }
bool Prefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void Prefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, std::string value) { Current().SetString(key, std::move(value)); }
void Prefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
