#pragma once
// The screens of other parts of the client that script steps open: shops,
// crafting, breeding, the avatar screens, offers, the starter choice, the
// title card, the surf ranking and the tablet's pedia. Each slot stays empty
// until its screen fills it; meanwhile the calls at the end say so on the
// console and report the screen closed (or cancelled) at once, so a script
// never waits on a screen that cannot open.
#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/json.h"

namespace script_screens {

// ---- evo management ----

// The party screen in breed mode; `onRemoveCallback` gets the item id of the
// egg bred (null when none was).
struct BreedOptions {
  std::function<void(const Json& bredEggItemId)> onRemoveCallback{};
};

struct EvoDetailOptions {
  Json evoData{};
  Json currency{};  // "Free", "Roduv" or "D-Aroz"
  Json price{};
  std::function<void()> onAccept{};
  std::function<void()> onCancel{};
};

struct ChooseFirstEvoOptions {
  Json starterEvoData{};
  std::function<void(int choice)> onAccept{};  // 1, 2 or 3
  std::function<void()> onCancel{};
};

// ---- items and shops ----

struct ShopOptions {
  std::string inventoryMode = "store_buy";  // or "store_sell"
  Json shopData{};
  Json shopId{};
  // On closing: a "bar" shop passes the 1-based position of the bought item, others null.
  std::function<void(const Json& position)> callback{};
};

struct BuyItemMenuOptions {
  Json itemId{};
  Json currency{};
  Json price{};
  Json quantity{};
  std::function<void()> onAccept{};
  std::function<void()> onCancel{};
};

struct GrantTitleOptions {
  std::string titleText{};
  std::string theType = "userTitle";
  std::string text = "get";
  std::function<void()> onClose{};
};

// ---- avatar and identity ----

struct HairdresserOptions {
  std::string mode = "shop";
  std::string customizationType = "hair";
  Json shopData{};
  Json shopId{};
  Json skinheadAllowed{};
  std::function<void()> onBuyCallback{};     // the purchase reply; the screen then closes
  std::function<void()> onRemoveCallback{};  // whenever it closes
};

struct CustomizationShopOptions {
  std::string mode = "store_buy";  // or "store_sell"
  Json shopData{};
  Json shopId{};
  std::function<void()> onRemoveCallback{};
};

struct SkinColorOptions {
  Json totalDcoin{};
  std::function<void()> onRemoveCallback{};
};

struct NamePanelOptions {
  double xPosition = 0;  // screen pixels of the top left corner
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 120;
  double height = 28;
  bool calledFromEvent = true;
  bool payed = false;  // the cancel button shows only then
  std::function<void(const std::string& name)> onConfirm{};
  std::function<void()> onCancel{};
};

// ---- social ----

struct SurfRankOptions {
  std::function<void()> onRemoveCallback{};
};

// The tablet's pedia as scripts drive it.
class ScriptedPedia {
 public:
  virtual ~ScriptedPedia() = default;
  // "basic", "hold" or "select": the look of the info/research button.
  virtual void setInfoButtonState(std::string_view state) = 0;
  // As a tap on the info/research button: the view switches, then `done`.
  virtual void pressInfoButton(std::function<void()> done) = 0;
  virtual void remove() = 0;
};

// The open tablet menu (kept by the HUD) as scripts drive it; a tablet that
// scripts can drive implements this beside `Menu`.
class ScriptedTablet {
 public:
  virtual ~ScriptedTablet() = default;
  // The pedia app button's group, whose opacity shows it lit (1) or not (0.693).
  virtual platform::Group* dexButtonGroup() = 0;
  // As a tap on the pedia app button; `onInitCallback` once the pedia is built.
  virtual void pressDexButton(bool preventTouch, std::function<void()> onInitCallback) = 0;
  // The open pedia, or nullptr.
  virtual ScriptedPedia* pedia() = 0;
};

struct Slots {
  std::function<void(BreedOptions)> breedMenu;  // `init` of `mon_detail` with `breed`
  std::function<void(EvoDetailOptions)> evoDetail;
  std::function<void(ChooseFirstEvoOptions)> chooseFirstEvo;
  std::function<void(ShopOptions)> shop;  // `new` of `inventory`
  std::function<void(std::function<void()> onRemoveCallback)> craft;
  std::function<void(BuyItemMenuOptions)> buyItemMenu;
  std::function<void(GrantTitleOptions)> grantTitlePopup;
  std::function<void(HairdresserOptions)> hairdresser;
  std::function<void(CustomizationShopOptions)> customization;
  std::function<void(SkinColorOptions)> changeSkinColor;
  std::function<void(NamePanelOptions)> panelName;
  std::function<void(SurfRankOptions)> surfRank;
};

Slots& slots();
// Every slot empty again (tests).
void resetSlots();

// ---- calls with their fallbacks: without the screen a console line, then
// its close (or cancel) callback ----

void breedMenu(BreedOptions options);
void evoDetail(EvoDetailOptions options);
void chooseFirstEvo(ChooseFirstEvoOptions options);
void shop(ShopOptions options);
void craft(std::function<void()> onRemoveCallback);
void buyItemMenu(BuyItemMenuOptions options);
void grantTitlePopup(GrantTitleOptions options);
void hairdresser(HairdresserOptions options);
void customization(CustomizationShopOptions options);
void changeSkinColor(SkinColorOptions options);
void panelName(NamePanelOptions options);
void surfRank(SurfRankOptions options);

}  // namespace script_screens
