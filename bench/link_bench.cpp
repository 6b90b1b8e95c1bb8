/*
 * Compares the game link's speed with the bare work its frames require. One fixed stream of
 * encoded frames is built once; each iteration first decodes, decrypts and parses it directly,
 * then sends it through a loopback server to a real link and waits until every frame has reached a
 * handler. Separate clocks add up the two rounds, and their ratio shows how much the link costs
 * beyond the raw work.
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/settings.h"
#include "machine_load.h"
#include "module/net/socket_manager.h"
#include "support/link_server.h"
#include "support/pump.h"

namespace {

using Clock = std::chrono::steady_clock;

// The number of frames in the stream. The join takes the place of one push, so 999 are small.
constexpr int smallPushes = 1000;

Json smallPush(int n) {
  return {{"action", "uMove"},
          {"space", "world"},
          {"user_id", 100000 + n},
          {"map_id", 7},
          {"x", n % 64},
          {"y", n % 48},
          {"dir", 1 + n % 4},
          {"speed", 1.5},
          {"layer", 1},
          {"running", n % 2 == 0},
          {"name", "Player" + std::to_string(n)},
          {"title_id", 12}};
}

Json joinReply(size_t size) {
  Json catalog = Json::object();
  const auto entry = [](int id) {
    return Json{{"evo_id", id},         {"name", {{"EN-US", "Evo"}, {"DE", "Evo"}}},
                {"base_hp", 45},        {"types", {1, 4}},
                {"attacks", {1, 2, 3}}, {"image_version", 3}};
  };
  // Sizes one entry by a sample with a six-digit id; the 10 covers its key, quotes, colon and
  // comma. Real ids here are shorter, so the reply ends somewhat below the requested size.
  const size_t entrySize = json::dump(entry(100000)).size() + 10;
  for (int id = 1; static_cast<size_t>(id) * entrySize < size; ++id) catalog[std::to_string(id)] = entry(id);
  return {{"action", "join"}, {"gameData", {{"catalogEvo", catalog}}}};
}

// The stream a game link receives: small pushes with one 1 MB "join" among them.
struct Mix {
  // The plain texts in the same order as their encoded frames in the stream, so their count is the
  // number of frames to expect.
  std::vector<std::string> texts;
  std::string stream;
  size_t frames() const { return texts.size(); }
};

const Mix& mix() {
  static const Mix value = [] {
    Mix m;
    const auto cipher = *platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
    for (int n = 0; n < smallPushes; ++n) {
      // Puts the large reply in the middle, at n = 500, with small pushes queued before and after
      // it.
      m.texts.push_back(json::dump(n == smallPushes / 2 ? joinReply(1 << 20) : smallPush(n)));
      m.stream += frame::encode(cipher, m.texts.back());
    }
    return m;
  }();
  return value;
}

// The limit: base64 decode, decrypt and JSON parse of every frame body alone.
double rawSecondsPerMix(const platform::crypto::Cipher& cipher) {
  // Taken before the clock starts, so a first call that has to build the mix does not count it.
  const std::string& stream = mix().stream;
  const auto start = Clock::now();
  size_t at = 0;
  // Each body runs from at up to the next delimiter; the search then resumes just past that
  // delimiter and ends when none is left.
  for (size_t end; (end = stream.find(frame::delimiter, at)) != std::string::npos;
       at = end + frame::delimiter.size()) {
    auto text =
        cipher.decrypt(*platform::crypto::base64Decode(std::string_view(stream).substr(at, end - at)));
    benchmark::DoNotOptimize(json::parse(*text));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames through the real link over loopback: read, cut, decode, dispatch.
// Each iteration runs one raw round and one link round over the same frames,
// so both meet the same load of the machine and their ratio holds still.
void BM_LinkDispatch(benchmark::State& state) {
  const Mix& frames = mix();
  const auto cipher = *platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
  auto server = support::LinkServer::create({.name = "bench"});
  auto link = socket_manager::createSocket({.host = "127.0.0.1", .port = server->port()});
  size_t dispatched = 0;
  // Both actions in the stream need a counting handler, or dispatched could not reach the full
  // number of frames.
  link->functionList().set("uMove", [&](Json&) { ++dispatched; });
  link->functionList().set("join", [&](Json&) { ++dispatched; });
  // Server and link are polled in turn on this thread, so one step lets both ends make progress.
  const auto step = [&] {
    server->poll();
    link->poll();
  };
  // lastPeer() is null until the server has the connection; waiting here makes its use in the loop
  // valid and keeps connecting out of the figures.
  support::pumpUntil([&] { return server->lastPeer() != nullptr; }, step);
  double linkSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    rawSeconds += rawSecondsPerMix(cipher);
    const auto start = Clock::now();
    server->lastPeer()->sendRaw(frames.stream);
    // Zero is also a multiple of the frame count, so without the second test the wait would end
    // before anything arrived.
    support::pumpUntil([&] { return dispatched % frames.frames() == 0 && dispatched > 0; }, step);
    linkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    dispatched = 0;
  }
  const double rounds = static_cast<double>(state.iterations());
  const double count = static_cast<double>(frames.frames());
  state.counters["frames_per_s"] = count * rounds / linkSeconds;
  state.counters["raw_frames_per_s"] = count * rounds / rawSeconds;
  // Raw time over link time: 20 ms raw against 25 ms through the link gives 0.8, and values nearer
  // 1 mean less overhead.
  state.counters["ratio_to_raw"] = rawSeconds / linkSeconds;
  reportLoadAverage(state);
  // The benchmark's own time, and so this byte rate, spans the raw round as well; the counters
  // above give the link alone.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames.stream.size()));
}
BENCHMARK(BM_LinkDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
