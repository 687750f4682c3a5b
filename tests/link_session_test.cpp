// The link's worker: one request at a time, its outcome followed on the
// caller's thread, and a cancel that ends a request to a silent card.
#include "link/link_session.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "fakes/loopback_server.h"
#include "link/flashair.h"

namespace kz::testing {
namespace {

// Polls `done` for at most 30 s: a run that cannot end without the fix.
template <typename Done>
bool WaitFor(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(LinkSession, WithoutAWakeARequestIsFollowedBeforeRunReturns) {
  LinkSession link;
  int followed = 0;
  EXPECT_TRUE(link.Run(
      "", [] { return LinkResult(); },
      [&](const LinkResult& result) { return ++followed, result.ok(); }));
  EXPECT_EQ(followed, 1);
  EXPECT_FALSE(link.Busy());
}

TEST(LinkSession, ACancelEndsARequestToASilentCardAndTheNextWaitsMeanwhile) {
  LoopbackPort silent(true);  // takes the connection, never answers
  LinkSession link;
  std::atomic<int> wakes{0};
  link.SetWake([&] { ++wakes; });
  std::optional<LinkResult> outcome;
  EXPECT_FALSE(link.Run(
      "sending",
      [card = FlashAirCard{silent.host()}] {
        return FlashAirUpload(card, "SERVO.LOG", std::string(128, '\0'));
      },
      [&](const LinkResult& result) {
        outcome = result;
        return result.ok();
      }))
      << "returns at once; the outcome follows when delivered";
  EXPECT_TRUE(link.Busy());
  EXPECT_EQ(link.Underway(), "sending");
  EXPECT_FALSE(link.DeliverFinished()) << "nothing is over yet";

  bool secondRan = false;
  EXPECT_FALSE(link.Run(
      "another", [&] { return secondRan = true, LinkResult(); },
      [](const LinkResult&) { return true; }));
  // Well into the request, which would wait for the card's silence for 10 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  link.Cancel();
  ASSERT_TRUE(WaitFor([&] { return wakes.load() > 0; }));
  EXPECT_EQ(link.DeliverFinished(), false);
  ASSERT_TRUE(outcome);
  ASSERT_FALSE(*outcome);
  EXPECT_EQ(outcome->failure().fault, LinkFault::kCancelled);
  EXPECT_FALSE(secondRan) << "one request at a time";
  EXPECT_FALSE(link.Busy());
  EXPECT_TRUE(link.Underway().empty());
}

}  // namespace
}  // namespace kz::testing
