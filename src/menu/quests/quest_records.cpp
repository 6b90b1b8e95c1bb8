#include "menu/quests/quest_records.h"

#include "data/data.h"
#include "platform/files.h"

namespace quest_records {

namespace {

std::string documentsFile(const std::string& name) {
  const auto folder = platform::files::path(platform::Folder::documents, "world/quest_icon");
  const auto file = folder ? platform::files::join(*folder, name, platform::NameKind::single) : std::nullopt;
  return file ? file->string() : std::string();
}

}  // namespace

Json entry(const Json& catalog, const Json& id) {
  const auto key = json::asString(id);
  const Json* found = key ? json::find(catalog, *key) : nullptr;
  return found != nullptr && found->is_object() ? *found : Json::object();
}

std::string iconPath(const Json& icon) {
  if (const auto number = json::asInteger(icon)) {
    const std::string own = documentsFile("quest_icon_" + std::to_string(*number) + ".png");
    if (!own.empty() && platform::files::isFile(own)) return own;
  }
  return documentsFile("quest_icon_0.png");
}

std::string questIcon(const Json& questId) {
  const Json* icon = json::find(entry(data().questCatalog, questId), "icon");
  return iconPath(icon != nullptr ? *icon : Json());
}

}  // namespace quest_records
