#include "platform/prefs/Prefs.h"

#include "platform/prefs/PrefsStore.h"

#include <memory>

namespace {

PrefsStore* installed = nullptr;

PrefsStore& InMemory() {
    static const std::unique_ptr<PrefsStore> store = PrefsStore::CreateInMemory();
    return *store;
}

}  // namespace

void Prefs::Install(PrefsStore* store) { installed = store; }

void Prefs::Uninstall(const PrefsStore* store) {
    if (installed == store) installed = nullptr;
}

PrefsStore& Prefs::Current() { return installed ? *installed : InMemory(); }

int Prefs::GetInt(const std::string& key) { return Current().GetInt(key); }
float Prefs::GetFloat(const std::string& key) { return Current().GetFloat(key); }
std::string Prefs::GetString(const std::string& key) { return Current().GetString(key); }
bool Prefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void Prefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, std::string value) { Current().SetString(key, std::move(value)); }
void Prefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
