#pragma once
// How the platform says that something could not be done: a Result holds what was asked for, or
// the Failure that stopped it. The failure's reason is worded as a clause for the one line the
// user or parent reads ("cannot read the settings file F (Permission denied)"), and its error
// keeps the errno behind it, for the callers that take another road on one of them (ENOENT: there
// is no file, which may be no failure at all to them).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace plat {

struct Failure {
  std::string reason;  // e.g. "No space left on device", "not a regular file"
  int error = 0;       // the errno behind it, or the one a function names for a refusal of its own; 0 for none
};

// The system's words for an errno, with the errno kept.
inline Failure systemFailure(int error) { return {std::strerror(error), error}; }

template <class T = void>
class [[nodiscard]] Result {
 public:
  // From anything the value can be made of, so that `return value;` and `return failure;` both read.
  template <class U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
           !std::is_same_v<std::remove_cvref_t<U>, Failure>) Result(U&& value)
      : held_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return held_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; reading that of a failed result is a fault of the caller, and ends the process.
  T& value() & { return *std::get_if<0>(&checked(true)); }
  const T& value() const& { return *std::get_if<0>(&checked(true)); }
  T&& value() && { return std::move(*std::get_if<0>(&checked(true))); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // The value, or fallback on failure.
  T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
  T valueOr(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

  // Why it failed; only for a failed result.
  const Failure& failure() const { return *std::get_if<1>(&checked(false)); }
  const std::string& reason() const { return failure().reason; }

 private:
  using Held = std::variant<T, Failure>;
  Held& checked(bool wantValue) { return const_cast<Held&>(static_cast<const Result*>(this)->checked(wantValue)); }
  const Held& checked(bool wantValue) const {
    if (ok() == wantValue) return held_;
    // The reason of a failure read as a value is the one thing worth knowing about the fault.
    if (!ok())
      std::fprintf(stderr, "pebblelite: the value of a failure was read: %s\n", std::get_if<1>(&held_)->reason.c_str());
    std::abort();
  }
  Held held_;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const {
    if (ok()) std::abort();
    return *failure_;
  }
  const std::string& reason() const { return failure().reason; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace plat
