/*
 * Checks that a Result holds either a value or a Failure, converts from both on return, and ends
 * the process when the side it does not hold is read.
 */
#include "platform/system/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

using plat::Failure;
using plat::Result;

struct Base {
  // Virtual because a Derived is deleted through a unique_ptr to Base.
  virtual ~Base() = default;
  virtual int n() const { return 1; }
};
struct Derived : Base {
  int n() const override { return 2; }
};

Result<std::unique_ptr<Base>> made(bool ok) {
  if (!ok) return Failure{"no device", ENODEV};
  return std::make_unique<Derived>();  // converted, as a plain return of the value type would be
}

TEST(Result, HoldsAMoveOnlyValueOrTheFailureThatStoppedIt) {
  Result<std::unique_ptr<Base>> good = made(true);
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)->n(), 2);
  // The Result must be moved from, as a unique_ptr cannot be copied out; ownership passes to
  // taken.
  std::unique_ptr<Base> taken = std::move(good).value();
  EXPECT_EQ(taken->n(), 2);

  const Result<std::unique_ptr<Base>> bad = made(false);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.reason(), "no device");
  EXPECT_EQ(bad.failure().error, ENODEV);

  const Result<std::string> text = "made from a literal";
  EXPECT_EQ(*text, "made from a literal");
  EXPECT_EQ(Result<std::string>(Failure{"gone"}).valueOr("fallback"), "fallback");
  EXPECT_EQ(text.valueOr("fallback"), "made from a literal");

  // With no value type, a default-built Result means success.
  const Result<> done;
  const Result<> refused = plat::systemFailure(EACCES);
  EXPECT_TRUE(done);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "Permission denied");
  EXPECT_EQ(refused.failure().error, EACCES);
}

TEST(ResultDeathTest, ReadingTheOtherSideEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the process has worker threads by now
  const Result<int> failed = Failure{"not there"};
  const Result<int> held = 3;
  EXPECT_DEATH((void)failed.value(), "");
  EXPECT_DEATH((void)held.failure(), "");
  // This one is a success, so it has no reason to give.
  EXPECT_DEATH((void)Result<>().reason(), "");
}

}  // namespace
