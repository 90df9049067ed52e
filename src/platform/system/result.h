// The one shape of a failure everywhere: a result holds its value or an error, and an error
// holds its kind (for a caller that acts on it) and its words (for the user, unchanged on the
// way up).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zal {

struct Error {
  /// Only the kinds that some caller tells apart.
  enum class Kind {
    BadInput,  ///< what was given (a text, an argument, a file's contents) is refused
    NotFound,  ///< the thing asked for is not there: no fault, only nothing yet
    Io,        ///< the system refused or failed
  };
  Kind kind;
  std::string words;
};

/// What was given is refused, for the reason `words` give.
inline Error BadInput(std::string words) { return {Error::Kind::BadInput, std::move(words)}; }

/// A value or the error that stands in its place.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  /// The value; only when ok() (otherwise std::bad_variant_access).
  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  /// The error; only when not ok().
  const Error& error() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

/// Done, or the error that says why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  const Error& error() const { return error_.value(); }

 private:
  std::optional<Error> error_;
};

}  // namespace zal
