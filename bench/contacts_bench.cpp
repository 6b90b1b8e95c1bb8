// The contacts on the null renderer: a contact list of 500 rows built, one
// frame of it while it scrolls, and a conversation of 1,000 messages laid out.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "evo_world.h"
#include "menu/contacts/panel_chat.h"
#include "menu/contacts/panel_user_list.h"

namespace {

// All three benchmarks start from manyContacts, which makes the player user 1 with an empty
// contact list, and create their panel in a group of their own. The contact records come from
// look, which also supplies the partner of the conversation. Building and laying out include one
// runtime step in the measured time, while scrolling measures steps on a list built beforehand.
constexpr int contactCount = 500;
constexpr int messageCount = 1000;

Json look(long long userId) {
  return {{"user_id", userId},     {"user_name", "Contact " + std::to_string(userId)},
          {"last_logoff", 1000},   {"gender", userId % 2 == 0 ? "female" : "male"},
          {"body_type", 1},        {"hair", 301},
          {"hair_color", "brown"}, {"clothes", 302}};
}

platform::Runtime& manyContacts() {
  platform::Runtime& runtime = evoWorld();
  Data& d = data();
  d.currentTime = {{"timestamp", 5000}};
  d.playerData["misc"] = {{"user_id", 1}, {"contact_list", Json::array()}};
  return runtime;
}

Json contactRecords() {
  Json records = Json::object();
  // Ids start at 2 because 1 is the player: 500 contacts have the ids 2 to 501.
  for (long long id = 2; id < 2 + contactCount; ++id) records[std::to_string(id)] = look(id);
  return records;
}

void buildContactList(benchmark::State& state) {
  platform::Runtime& runtime = manyContacts();
  const Json records = contactRecords();
  platform::Group* parent = platform::newGroup(nullptr);
  for (auto _ : state) {
    auto list = panel_user_list::init({.contactsData = records}, *parent);
    runtime.step();
    // Destroying the list is kept out of the time, yet done in each pass so that lists do not pile
    // up in the parent.
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  parent->removeSelf();
}
BENCHMARK(buildContactList)->Unit(benchmark::kMillisecond);

void scrollContactList(benchmark::State& state) {
  platform::Runtime& runtime = manyContacts();
  platform::Group* parent = platform::newGroup(nullptr);
  auto list = panel_user_list::init({.contactsData = contactRecords()}, *parent);
  ::scrollView& view = *list->back->scrollView;
  // A scroll of 5 s over the whole list, down and up again, started anew every 300 frames.
  long long frame = 0;
  for (auto _ : state) {
    // The test sees the frame before it is raised, the target the frame after: at 0 it becomes 1
    // and scrolls to -10000, at 300 it becomes 301 and scrolls back to 0.
    if (frame++ % 300 == 0) view.scrollToPosition({.y = frame % 600 == 1 ? -10000.0 : 0.0, .time = 5000});
    runtime.step();
  }
  list.reset();
  parent->removeSelf();
}
BENCHMARK(scrollContactList);

void layOutConversation(benchmark::State& state) {
  platform::Runtime& runtime = manyContacts();
  data().playerData["misc"]["contact_list"] = {2};
  Json messages = Json::array();
  // Messages 0, 3, 6 and so on are the player's, the others the contact's; the date changes once,
  // at message 500.
  for (int n = 0; n < messageCount; ++n)
    messages.push_back({{"sender_id", n % 3 == 0 ? 1 : 2},
                        {"message_content", "Message number " + std::to_string(n) + " of the long talk."},
                        {"date", "2024-03-" + std::string(n < 500 ? "01" : "02") + " 17:05:33"}});
  const Json reply = {{"userMessages", messages}};
  platform::Group* parent = platform::newGroup(nullptr);
  auto panel = panel_chat::init({}, *parent);
  // The partner is set directly, without a choice in the list, before the messages are shown.
  panel->selectedData = look(2);
  for (auto _ : state) {
    panel->showMessages(reply);
    runtime.step();
  }
  panel.reset();
  parent->removeSelf();
}
BENCHMARK(layOutConversation)->Unit(benchmark::kMillisecond);

}  // namespace
