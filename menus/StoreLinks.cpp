/*
 * Builds the page addresses once, on first use, and hands them out by reference; AllowAll walks
 * the same strings the two getters return, so the allowed addresses match the ones callers
 * receive.
 */
#include "menus/StoreLinks.h"

#include "platform/core/Application.h"

namespace arena::StoreLinks {
namespace {
const std::array<std::string, kPromotedGameCount>& Table() {
  static const std::array<std::string, kPromotedGameCount> table = [] {
    std::array<std::string, kPromotedGameCount> t;
    for (int i = 0; i < kPromotedGameCount; ++i)
      t[static_cast<size_t>(i)] = "https://games.arena-studio.example/promoted/" + std::to_string(i);
    return t;
  }();
  return table;
}
}  // namespace

const std::string& OwnStorePage() {
  static const std::string page = "https://games.arena-studio.example/arena";
  return page;
}

// A negative id becomes a huge size_t, so at() throws std::out_of_range for it just as it does for
// 33.
const std::string& PromotedGame(int id) { return Table().at(static_cast<size_t>(id)); }

void AllowAll() {
  Application::AllowURL(OwnStorePage());
  for (const std::string& url : Table()) Application::AllowURL(url);
}

}  // namespace arena::StoreLinks
