/*
 * Keeps the one table of slots and forwards calls through it, so a caller need not know whether a
 * slot has been filled. The status box falls back to a console version, while an empty slot for
 * another screen gives a console line and, where a result is due, a null pointer. showStatusBox
 * and removeStatusBox share data().infoBox, which holds the box on screen.
 */
#include "module/hooks.h"

#include "data/data.h"
#include "platform/console.h"

namespace hooks {
namespace {

namespace console = platform::console;

// Built on first use, so code that runs during static initialisation can already fill slots.
Slots& current() {
  static Slots instance;
  return instance;
}

// The status box while no toolkit draws one: its lines go to the console.
class ConsoleStatusBox final : public StatusBox {
 public:
  explicit ConsoleStatusBox(const StatusBoxOptions& options) {
    setText(options.text);
    setLowerText3(options.textLower3);
    setLowerText2(options.textLower);
  }
  void setText(const std::string& text) override { show(text); }
  void setLowerText2(const std::string& text) override { show(text); }
  void setLowerText3(const std::string& text) override { show(text); }
  void remove() override {
    // Clears the field only while it still holds this box, so a late remove cannot drop its
    // successor. The reset may destroy this object, so no member may be used after it.
    if (data().infoBox.get() == this) data().infoBox.reset();
  }

 private:
  static void show(const std::string& text) {
    if (!text.empty()) console::print("Status box: " + text);
  }
};

}  // namespace

Slots& slots() {
  return current();
}

// Assigns into the same object, so references obtained from slots() stay valid and see the emptied
// slots.
void resetSlots() {
  current() = Slots{};
}

// A slot that returns null is handled like an empty one: the console box takes over.
void showStatusBox(const StatusBoxOptions& options) {
  removeStatusBox();
  std::shared_ptr<StatusBox> box;
  if (slots().toolkit.newInfobox) box = slots().toolkit.newInfobox(options);
  data().infoBox = box ? std::move(box) : std::make_shared<ConsoleStatusBox>(options);
}

void removeStatusBox() {
  // Taken out first, so the field is clear however the box's own remove treats it.
  const std::shared_ptr<StatusBox> box = std::move(data().infoBox);
  data().infoBox.reset();
  // The local pointer keeps the box alive until its remove returns, even when the field was its
  // last owner.
  if (box) box->remove();
}

std::shared_ptr<Menu> newPopup(const PopupOptions& options) {
  if (slots().toolkit.newPopup) return slots().toolkit.newPopup(options);
  console::print("Popup: " + options.title + " - " + options.message + " [" + options.centerButtonText + "]");
  return nullptr;
}

// The link is handed over before init, so the screen already has it when it opens.
std::shared_ptr<Menu> openRegister(std::shared_ptr<socket_manager> link) {
  const RegisterScreen& screen = slots().registerScreen;
  if (screen.setSocket) screen.setSocket(std::move(link));
  if (screen.init) return screen.init();
  console::print("Registration screen: not available");
  return nullptr;
}

std::shared_ptr<ServerListPanel> openServerList(const ServerListOptions& options) {
  if (slots().serverList.init) return slots().serverList.init(options);
  console::print("Server list: not available (mode " + options.mode + ")");
  return nullptr;
}

std::unique_ptr<FundsPanel> newPanelFunds(const FundsPanelOptions& options, platform::Group& parent) {
  if (slots().itemParts.panelFunds) return slots().itemParts.panelFunds(options, parent);
  const Json& inventory = data().userInventory;
  console::print("Funds panel: not available yet (D-Aroz " +
                 json::getString(json::getObject(inventory, "16"), "quantity", "0") + ", Roduv " +
                 json::getString(json::getObject(inventory, "17"), "quantity", "0") + ")");
  return nullptr;
}

void openTradeInfoPopup(const TradeInfoOptions& options) {
  if (slots().itemParts.tradeInfoPopup) return slots().itemParts.tradeInfoPopup(options);
  console::print("Not available yet: the trade lock information for evo " +
                 json::asString(options.uniqueId).value_or("?"));
}

// Invoking an empty std::function throws, hence the test; this overload skips an empty slot
// silently.
void call(const std::function<void()>& slot) {
  if (slot) slot();
}

void call(const std::function<void()>& slot, std::string_view missing) {
  if (slot)
    slot();
  else
    console::print("Not available yet: " + std::string(missing));
}

}  // namespace hooks
