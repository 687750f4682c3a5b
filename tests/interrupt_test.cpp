#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>

#include "fakes/bounded_run.h"

namespace kz::testing {
namespace {

std::atomic<int> interrupts{0};
void CountInterrupt() { ++interrupts; }

// In a child: the handler stays with the process. A system call under way
// resumes after the handler.
TEST(InterruptTest, CtrlCCallsTheFunctionInsteadOfEndingTheProcess) {
  const auto caught = RunInChild([] {
    CatchInterrupt(CountInterrupt);
    ::raise(SIGINT);
    ::raise(SIGINT);
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    return interrupts == 2 && (now.sa_flags & SA_RESTART) != 0;
  });
  EXPECT_EQ(caught, true);
}

}  // namespace
}  // namespace kz::testing
