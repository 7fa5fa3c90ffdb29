/*
 * Checks that the static Prefs calls go to the installed store, or to an in-memory store when none
 * is installed. That fallback is shared by the tests, so they clear it at the start and the end.
 * Install takes a plain pointer and the test keeps ownership; destroying the store uninstalls it.
 */
#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Prefs, WithNoStoreInstalledCallsActOnAnInMemoryStore) {
  Prefs::DeleteAll();
  Prefs::SetInt("Money", 7500);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::SetString("FirstMoney", "OK");
  EXPECT_EQ(Prefs::GetInt("Money"), 7500);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("FirstMoney"), "OK");
  EXPECT_EQ(Prefs::GetString("Money"), "");
  Prefs::DeleteKey("Money");
  EXPECT_FALSE(Prefs::HasKey("Money"));
  EXPECT_EQ(Prefs::Current().FilePath(), "");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Volume"));
}

TEST(Prefs, CallsReachTheInstalledStoreUntilItIsDestroyed) {
  TempDir dir;
  Prefs::DeleteAll();
  Prefs::SetInt("Elo", 1);
  std::string error;
  auto store = PrefsStore::Open(dir.path, &error, [](const std::string&) {});
  ASSERT_NE(store, nullptr) << error;
  Prefs::Install(store.get());
  EXPECT_EQ(&Prefs::Current(), store.get());
  // The file store is new, so the 1 set before Install must not show through.
  EXPECT_EQ(Prefs::GetInt("Elo"), 0);
  Prefs::SetInt("Elo", 1000);
  EXPECT_EQ(store->GetInt("Elo"), 1000);
  store.reset();
  EXPECT_EQ(Prefs::GetInt("Elo"), 1);  // back on the in-memory store, which kept its value
  Prefs::SetInt("Elo", 2);

  store = PrefsStore::Open(dir.path, &error, [](const std::string&) {});
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->GetInt("Elo"), 1000);
  Prefs::Install(store.get());
  // Uninstalls while the store is still alive; 2 and 1000 tell the two stores apart.
  Prefs::Install(nullptr);
  EXPECT_EQ(Prefs::GetInt("Elo"), 2);
  Prefs::DeleteAll();
}

}  // namespace
