/*
 * Fills the player's data and the catalogs with a small, fixed set of jobs and items and opens the
 * jobs screen on them, so that tests can tap it and read its rows and detail panel. SetUp writes
 * the catalogs but no quest jobs; a test adds those through standardJobs() or its own list,
 * changes catalog entries where it needs to, and only then calls open(). The accessors reach into
 * the open screen, so they are valid only after that call.
 */
#pragma once
// The jobs screen on the null renderer beside a scripted game server: quests
// 1 (side), 2 (main) and 3 (main) at steps 11, 12 and 13, daily jobs 7 (at
// 2 of 5) and 8 (done), and the items and avatar parts their steps name.
#include <memory>
#include <string>
#include <vector>

#include "menu/pedia/pedia_fixture.h"
#include "menu/quests/quests.h"

class JobsTest : public PediaLinkTest {
 protected:
  void SetUp() override {
    PediaLinkTest::SetUp();
    Data& d = data();
    // Catalogs are keyed by the id as text, while the jobs that point into them carry it as a
    // number.
    d.questCatalog = {
        {"1", quest("Side quest", false)}, {"2", quest("Main done", true)}, {"3", quest("Main open", true)}};
    d.stateCatalog = {{"11", step("Gather")}, {"12", step("Bridge")}, {"13", step("Mayor")}};
    d.catalogDailyJobs = {{"7", daily("Herbal stock", 5)}, {"8", daily("Shell hunt", 4)}};
    // Job 7 stands at 2 of the 5 its catalog entry needs, and job 8 has its 4 and is done, so one
    // can be claimed and the other cannot.
    d.dailyJobs = {{{"job_id", 7}, {"progress", 2}, {"done", false}},
                   {{"job_id", 8}, {"progress", 4}, {"done", true}}};
    d.maxDailyJobsAmount = 3;
    d.currentTime = {{"timestamp", 1000}};
    d.itemCatalog = {{"30", item("Herb", "material")},
                     {"31", item("Ore", "material")},
                     {"32", item("Secret", "hidden")},
                     {"16", item("D-Aroz", "currency")},
                     {"40", item("Berry", "food")},
                     {"323", item("Crate", "box")},
                     {"50", wearable("Shirt", "clothes", 150)},
                     {"51", wearable("Blouse", "clothes", 151)},
                     {"52", wearable("Hat", "hat", 152)}};
    d.customizationCatalog = {
        {"150", part("clothes", "male")}, {"151", part("clothes", "female")}, {"152", part("hat", "unisex")}};
    d.playerData["customization"] = {{"gender", "male"}};
    d.playerData["notification"] = Json::object();
    d.userInventory = Json::object();
  }
  void TearDown() override {
    // The screen is removed while the link and the data it uses are still there.
    if (screen) screen->remove();
    screen.reset();
    PediaLinkTest::TearDown();
  }

  static Json english(const std::string& text) { return {{"EN-US", text}}; }
  // The story is the title plus " story.", a step's text ends in " step." and a daily job's in "
  // today.", so a test can tell from the words which record was shown.
  static Json quest(const std::string& title, bool main) {
    return {{"title", english(title)},
            {"description", english(title + " story.")},
            {"icon", 1},
            {"main_quest", main}};
  }
  // Steps start without collectables and rewards; a test that needs some replaces the lists in
  // stateCatalog before opening.
  static Json step(const std::string& title) {
    return {{"title", english(title)},
            {"description", english(title + " step.")},
            {"collectables", Json::array()},
            {"rewards", Json::array()}};
  }
  // The number needed is the right half of the progress shown, the 5 in "2/5".
  static Json daily(const std::string& title, int needed) {
    return {{"title", english(title)},
            {"description", english(title + " today.")},
            {"icon", 2},
            {"max_needed", needed},
            {"collect_data", Json::array()},
            {"rewards", Json::array()}};
  }
  static Json item(const std::string& name, const std::string& category) {
    return {{"item_name", name}, {"category", category}, {"custom_data", Json::object()}};
  }
  // An item whose custom data points to a part in customizationCatalog; the part must exist there
  // under that number.
  static Json wearable(const std::string& name, const std::string& category, int partId) {
    Json entry = item(name, category);
    entry["custom_data"] = {{"customization_id", partId}};
    return entry;
  }
  static Json part(const std::string& category, const std::string& gender) {
    return {{"category", category}, {"gender", gender}, {"ver", 1}};
  }
  static Json job(int questId, int stateId, bool done = false, bool hidden = false) {
    return {{"quest_id", questId}, {"state_id", stateId}, {"done", done}, {"hidden", hidden}};
  }
  // The record is stored under its id, so a second call with the same id replaces the first.
  static void notify(int id, const std::string& type, int target) {
    data().playerData["notification"][std::to_string(id)] = {
        {"notification_id", id}, {"notification_type", type}, {"target_id", target}};
  }
  // The usual jobs: side open, main finished, main open.
  static void standardJobs() { data().playerData["jobs"] = {job(1, 11), job(2, 12, true), job(3, 13)}; }

  quests& open() {
    screen = quests::create({.onRemoveCallback = note("closed")});
    // One frame is enough, since the screen draws from data already in place and waits for no
    // reply.
    frames(1);
    return *screen;
  }
  quest_list& list() { return *screen->questList; }
  quest_detail& detail() { return *screen->questDetail; }
  // The rows' titles and the heading in list order.
  std::vector<std::string> shownSlots() {
    std::vector<std::string> shown;
    // Empty slots are skipped. A heading is put in brackets, so it can't be taken for a row with
    // the same title.
    for (const auto& slot : list().rows)
      if (slot) shown.push_back(slot->heading ? "[" + slot->heading->text + "]" : slot->row->title->text);
    return shown;
  }
  // Searches the rows by the index they carry, not by their place in the list. A missing one
  // throws, which fails the test with a message instead of handing out a bad reference.
  class_questbox& row(int index) {
    for (class_questbox* row : class_questbox::rows())
      if (row->index == index) return *row;
    throw std::runtime_error("no row");
  }
  // Taps the place and not the object, so whatever lies on top of it there gets the touch.
  void tapOn(const platform::DisplayObject& object) { tapAt(centreOf(object)); }

  std::shared_ptr<quests> screen;
};
