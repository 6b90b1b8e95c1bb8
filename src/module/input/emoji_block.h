#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/scrollView.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// The image of emote n (1 to 24), the same one the avatar and the battle
// screen show; nothing for any other number, whoever sent it.
std::optional<std::string> emojiImagePath(long long n);

struct EmojiBlockOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 40;
  double height = 120;
  bool player = false;  // the opener at x 0 instead of 20
  std::optional<double> openerX{};
  std::optional<double> openerY{};
  bool battle = false;  // emotes go out as spectator emotes
};

// The emote picker: an opener that toggles a scrolling two-column list of the
// 24 emotes. A chosen emote shows over the player's avatar and goes to the
// server ("uEmote"), or in a battle goes out as a spectator emote.
class emoji_block : public EmojiBlockOptions {
 public:
  static constexpr int count = 24;

  static std::unique_ptr<emoji_block> create(EmojiBlockOptions options, platform::Group* parent = nullptr);
  ~emoji_block();
  emoji_block(const emoji_block&) = delete;
  emoji_block& operator=(const emoji_block&) = delete;

  // What the picker needs of the world: showEmoji of the player's actor and
  // the user id it names. The world sets them while the player's actor
  // exists; without them a pick shows and sends nothing.
  static void setShowOwnEmoji(std::function<void(int emojiNum)> show, Json userId = {});

  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void fade(int /*direction*/) {}
  void remove();

  // The player chose emote n.
  void choose(int n);

  platform::Handle<platform::Group> group;
  platform::Group* groupBox = nullptr;  // the panel, hidden while closed
  platform::Sprite* opener = nullptr;
  std::string state = "closed";  // or "opened"
  std::unique_ptr<class_box> background;
  platform::Handle<::scrollView> scrollView;
  std::vector<std::unique_ptr<class_button>> emojis;  // emote n at n - 1

 private:
  explicit emoji_block(EmojiBlockOptions options) : EmojiBlockOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeEmojis();
  bool openerTouch(const platform::TouchEvent& event);
  void toggle();
};
