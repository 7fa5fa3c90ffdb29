#pragma once

#include <string>

class PrefsStore;

// The preferences as game code sees them: static calls on the store installed in the current
// world (each game client has its own). With no store installed they act on that world's
// in-memory store (what unit tests of game code use). Main thread only.
class Prefs {
 public:
  // Makes store the one every call reaches; the caller keeps ownership and must keep it alive
  // while installed (a store that is destroyed uninstalls itself). nullptr goes back to the
  // in-memory store.
  static void Install(PrefsStore* store);
  // Goes back to the in-memory store if store is the installed one.
  static void Uninstall(const PrefsStore* store);
  // The installed store, or the in-memory one.
  static PrefsStore& Current();

  static int GetInt(const std::string& key);
  static float GetFloat(const std::string& key);
  static std::string GetString(const std::string& key);
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, std::string value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};
