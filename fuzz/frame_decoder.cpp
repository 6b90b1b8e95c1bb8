// Feeds arbitrary bytes to the link's frame decoder and dispatch: once as they
// come off the wire, and once as the JSON text inside a well-formed frame, so
// both the cutting and decoding and the parsing and dispatch get exercised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "module/net/socket_manager.h"
#include "platform/console.h"

namespace {

struct Setup {
  platform::crypto::Cipher cipher =
      *platform::crypto::Cipher::create("abcdefghijklmnopqrstuvwxyz012345", "0123456789abcdef");
  std::shared_ptr<FunctionList> functionList = FunctionList::create();

  Setup() {
    platform::console::setSink([](std::string_view) {});
    functionList->set("join", [](Json& message) {
      (void)json::getInt(message, "packCount");
      (void)json::asList(json::getObject(message, "gameData"));
    });
    functionList->set("swap", [this](Json&) { functionList->set("join", [](Json&) {}); });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  frame::Reader reader;
  // The bytes over two reads, so frames and delimiters are cut across them.
  for (std::string_view read : {bytes.substr(0, size / 2), bytes.substr(size / 2)}) {
    reader.input() += read;
    dispatchFrames(reader, setup.cipher, *setup.functionList);
  }
  reader.input() += frame::encode(setup.cipher, bytes);
  dispatchFrames(reader, setup.cipher, *setup.functionList);
  return 0;
}
