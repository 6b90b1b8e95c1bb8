// The fixture's jobs and the game server's daily-job answers.
#include "support/jobs_fixture.h"

#include "support/island_fixture.h"
#include "support/world.h"

namespace support {
namespace {

using J = FixtureJobs;

Json english(const std::string& text) {
  return {{"EN-US", text}};
}

Json quest(const std::string& title, long long icon, bool main) {
  return {{"title", english(title)},
          {"description", english(title + " is a job of the fixture world.")},
          {"icon", icon},
          {"main_quest", main}};
}

// Starts with nothing to collect and 5 of item 17 as the reward. A caller that needs other lists
// assigns them over these, as the side step does.
Json step(const std::string& title, const std::string& description) {
  return {{"title", english(title)},
          {"description", english(description)},
          {"collectables", Json::array()},
          {"rewards", {{{"itemId", 17}, {"quantity", 5}}}}};
}

void addJobCatalogs(World& world) {
  Json& quests = world.table("catalogQuest");
  quests[std::to_string(J::sideQuest)] = quest("Herbs for the healer", 1, false);
  quests[std::to_string(J::mainDone)] = quest("The old bridge", 2, true);
  quests[std::to_string(J::mainQuest)] = quest("Meet the mayor", 3, true);
  quests[std::to_string(J::hiddenQuest)] = quest("A secret", 4, false);
  Json& steps = world.table("catalogState");
  Json side = step("Gather herbs",
                   "The healer at the town's edge needs herbs for her remedies.\n"
                   "Bring three herbs and four pieces of ore for her mortar.\r\n"
                   "She pays well, and she tells the best stories of the island.");
  side["collectables"] = {{{"itemId", J::herb}, {"quantity", 3}},
                          {{"itemId", J::ore}, {"quantity", 4}, {"quantity_type", "USED"}}};
  side["rewards"] = {
      {{"itemId", 16}, {"quantity", 50}},          {{"itemId", J::berry}, {"quantity", 2}},
      {{"itemId", J::maleShirt}, {"quantity", 1}}, {{"itemId", J::femaleShirt}, {"quantity", 1}},
      {{"itemId", J::hat}, {"quantity", 1}},       {{"itemId", J::inert}, {"quantity", 1}}};
  // The pins stand on parts of the island's town and route.
  side["map_pin_id"] = FixtureIsland::townPin;
  // Stored by copy, so changes to the side step have to come before this line.
  steps[std::to_string(J::sideState)] = side;
  steps[std::to_string(J::doneState)] = step("Cross the bridge", "The bridge holds.");
  Json main = step("Find the mayor", "The mayor waits in the town hall.");
  main["map_pin_id"] = FixtureIsland::routePin;
  steps[std::to_string(J::mainState)] = main;
  steps[std::to_string(J::hiddenState)] = step("Hidden", "Nobody sees this step.");
}

void addJobItems(World& world) {
  world.addItem(J::herb, "Herb", "material")
      .addItem(J::ore, "Ore", "material")
      .addItem(J::berry, "Berry", "food");
  world.addItem(J::inert, "Sealed Crate", "box");
  const struct {
    long long item;
    const char* name;
    const char* category;
    const char* gender;
  } parts[] = {{J::maleShirt, "Ranger Shirt", "clothes", "male"},
               {J::femaleShirt, "Ranger Blouse", "clothes", "female"},
               {J::hat, "Ranger Hat", "hat", "unisex"}};
  // Each wearable is two linked rows: the item, and a customization part whose id is the item's
  // plus 20, so the shirt 1203 points at part 1223. The gender stands on the part, and the item
  // reaches it through custom_data.
  for (const auto& part : parts) {
    const long long partId = part.item + 20;
    world.addItem(static_cast<int>(part.item), part.name, part.category);
    world.table("catalogItem")[std::to_string(part.item)]["custom_data"] = {{"customization_id", partId}};
    world.addCustomizationPart(static_cast<int>(partId), part.category);
    world.table("catalogCustomization")[std::to_string(partId)]["gender"] = part.gender;
  }
}

// collect_data starts empty and is filled in afterwards for the one job that asks for items.
// Rewards stay a list even with one entry, since the claim handler reads rewards[0].
Json dailyCatalog() {
  const auto daily = [](const std::string& title, long long icon, long long needed, Json rewards) {
    return Json{{"title", english(title)},
                {"description", english(title + ", today only.")},
                {"icon", icon},
                {"max_needed", needed},
                {"collect_data", Json::array()},
                {"rewards", std::move(rewards)}};
  };
  Json catalog = {
      {std::to_string(J::firstDaily), daily("Win three duels", 1, 3, {{{"itemId", 16}, {"quantity", 100}}})},
      {std::to_string(J::herbDaily), daily("Herbal stock", 2, 5, {{{"itemId", J::berry}, {"quantity", 3}}})},
      {std::to_string(J::doneDaily),
       daily("Shell hunt", 3, 4, {{{"itemId", 17}, {"quantity", J::roduvReward}}})},
      {std::to_string(J::nextDaily), daily("Catch two evos", 4, 2, {{{"itemId", 16}, {"quantity", 60}}})}};
  catalog[std::to_string(J::herbDaily)]["collect_data"] = {{{"itemId", J::herb}, {"quantity", 2}}};
  return catalog;
}

Json notification(long long id, const char* type, long long target) {
  return {{"notification_id", id}, {"notification_type", type}, {"target_id", target}};
}

// Compares ids as Json values, so the number 55 finds a row and the text "55" does not. Indexing
// creates a null member when the player has no dailyJobs, which the array check turns into a miss.
// The pointer leads into the player's own list and must not be used after an erase or assignment
// there.
Json* dailyJobOf(Json& player, const Json& jobId) {
  Json& jobs = player["dailyJobs"];
  if (!jobs.is_array()) return nullptr;
  for (Json& job : jobs)
    if (job.value("job_id", Json()) == jobId) return &job;
  return nullptr;
}

void dropDailyJob(Json& player, const Json& jobId) {
  Json& jobs = player["dailyJobs"];
  // Returns right after the erase, because that invalidates the iterator the loop would go on
  // with. An id that is not held leaves the list as it was.
  for (auto job = jobs.begin(); job != jobs.end(); ++job)
    if (job->value("job_id", Json()) == jobId) return static_cast<void>(jobs.erase(job));
}

// The new balance after paying that amount of the item into the inventory.
double pay(Json& inventory, const Json& itemId, double quantity) {
  // An item the player already has grows in place and keeps its inventory_id: 10 paid onto a row
  // of 5 leaves 15, which is also returned.
  for (Json& row : inventory)
    if (row.value("item_id", Json()) == itemId) {
      row["quantity"] = json::getNumber(row, "quantity") + quantity;
      return row["quantity"].get<double>();
    }
  // The id follows from the row count before the push: a list of four rows gets 1204. While the
  // herb and ore rows of withJobs() are in the list, this stays clear of their 1200 and 1201.
  inventory.push_back(
      {{"item_id", itemId}, {"inventory_id", 1200 + inventory.size()}, {"quantity", quantity}});
  return quantity;
}

// The catalog is keyed by text and held jobs carry numbers, so the id is turned into text first.
// The entry is returned by value and outlives the local catalog copy.
Json dailyCatalogEntry(World& world, const Json& jobId) {
  const Json catalog = json::getObject(world.extras(), "catalogDailyJobs");
  return json::getObject(catalog, json::asString(jobId).value_or(""));
}

}  // namespace

// Jobs and daily jobs are replaced, while notifications and inventory rows are appended to what
// the world already has, so a second call on the same world would double those rows.
World& withJobs(World& world, double nextDailyJobTime) {
  addJobCatalogs(world);
  addJobItems(world);
  world.extras()["catalogDailyJobs"] = dailyCatalog();
  world.extras()["maxDailyJobsAmount"] = 3;
  Json& player = world.player();
  player["jobs"] = {{{"quest_id", J::sideQuest}, {"state_id", J::sideState}, {"done", false}},
                    {{"quest_id", J::mainDone}, {"state_id", J::doneState}, {"done", true}},
                    {{"quest_id", J::mainQuest}, {"state_id", J::mainState}, {"done", false}},
                    {{"quest_id", J::hiddenQuest}, {"state_id", J::hiddenState}, {"hidden", true}}};
  player["dailyJobs"] = {{{"job_id", J::firstDaily}, {"progress", 1}, {"done", false}},
                         {{"job_id", J::herbDaily}, {"progress", 2}, {"done", false}},
                         {{"job_id", J::doneDaily}, {"progress", 4}, {"done", true}}};
  player["nextDailyJobTime"] = nextDailyJobTime;
  Json& stored = player["notification"];
  stored.push_back(notification(J::sideNotification, "quest", J::sideState));
  stored.push_back(notification(J::dailyNotification, "dailyJob", J::herbDaily));
  stored.push_back(notification(J::hiddenNotification, "quest", J::hiddenState));
  Json& inventory = player["inventory"];
  inventory.push_back({{"item_id", J::herb}, {"inventory_id", 1200}, {"quantity", 5}});
  inventory.push_back({{"item_id", J::ore}, {"inventory_id", 1201}, {"quantity", 1}});
  return world;
}

// Both handlers keep references to the world and the inventory, which therefore have to outlive
// them. A request that cannot be served gets no reply, not an error message.
void installJobsServer(LinkServer& game, World& world, Json& inventory) {
  game.on("removeDailyJob", [&world](Peer& peer, const Json& message) {
    Json& player = world.player();
    const Json jobId = message.value("job_id", Json());
    if (dailyJobOf(player, jobId) == nullptr) return;
    dropDailyJob(player, jobId);
    peer.send({{"action", "removeDailyJob"}, {"job_id", jobId}});
  });
  game.on("claimDailyJobReward", [&world, &inventory](Peer& peer, const Json& message) {
    Json& player = world.player();
    const Json jobId = message.value("job_id", Json());
    const Json* job = dailyJobOf(player, jobId);
    if (job == nullptr || !json::getBool(*job, "done")) return;
    const Json rewards = json::getArray(dailyCatalogEntry(world, jobId), "rewards");
    // Returns before anything is dropped, so a job without a listed reward stays with the player.
    if (rewards.empty()) return;
    const Json itemId = rewards[0].value("itemId", Json());
    const double quantity = json::getNumber(rewards[0], "quantity");
    // From here `job` dangles, so what the reply needs has been read before. Dropping the job also
    // makes a repeated claim find nothing, so the reward is paid once.
    dropDailyJob(player, jobId);
    peer.send({{"action", "claimDailyJobReward"},
               {"itemId", itemId},
               {"quantity", quantity},
               {"newAmount", pay(inventory, itemId, quantity)},
               {"job_id", jobId}});
  });
}

// Keeps the unfinished jobs in their order, then fills up from the catalog. From the starting
// state 55 and 56 stay, the done 57 goes, and 58 takes the third place at progress 0. Unfinished
// jobs are kept even when they exceed the most; then none is added.
void pushNextDailyJobs(LinkServer& game, World& world, double nextDailyJobTime) {
  Json& player = world.player();
  const Json held = json::getArray(player, "dailyJobs");
  Json next = Json::array();
  for (const Json* job : json::listed(held))
    if (!json::getBool(*job, "done")) next.push_back(*job);
  const auto most = static_cast<size_t>(json::getInt(world.extras(), "maxDailyJobsAmount", 3));
  const Json catalog = json::getObject(world.extras(), "catalogDailyJobs");
  for (const auto& entry : catalog.items()) {
    const Json jobId = json::asInteger(Json(entry.key())).value_or(0);
    // Looks at the player's old list, which is why the new one is assigned after the loop: a job
    // just finished still counts as held and is not dealt again at once.
    if (next.size() < most && dailyJobOf(player, jobId) == nullptr)
      next.push_back({{"job_id", jobId}, {"progress", 0}, {"done", false}});
  }
  player["dailyJobs"] = next;
  player["nextDailyJobTime"] = nextDailyJobTime;
  game.pushAll({{"action", "refreshDailyJobs"}, {"dailyJobs", next}});
  game.pushAll({{"action", "updateNextDailyJobTime"}, {"nextDailyJobTime", nextDailyJobTime}});
}

// Counts one up and compares with the catalog's max_needed: job 56 starts at 2 of 5, so the third
// call reaches 5 and sets done. This push names the id `jobId`, unlike the `job_id` of the
// daily-job replies.
bool pushJobProgress(LinkServer& game, World& world, const Json& jobId) {
  Json* job = dailyJobOf(world.player(), jobId);
  if (job == nullptr) return false;
  const long long progress = json::getInt(*job, "progress") + 1;
  const bool done = progress >= json::getInt(dailyCatalogEntry(world, jobId), "max_needed");
  (*job)["progress"] = progress;
  (*job)["done"] = done;
  game.pushAll({{"action", "updateJobProgress"}, {"jobId", jobId}, {"progress", progress}, {"done", done}});
  return true;
}

// Goes by list order, so the starting state gives 55, and 56 once that one is done or dropped.
Json openDailyJob(const World& world) {
  const Json held = json::getArray(world.player(), "dailyJobs");
  for (const Json* job : json::listed(held))
    if (!json::getBool(*job, "done")) return job->value("job_id", Json());
  return Json();
}

}  // namespace support
