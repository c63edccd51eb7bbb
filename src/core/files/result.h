#pragma once
// The outcome of an operation that can fail for a reason a person should
// read: what it produced, or why it produced nothing. The core hands the
// reason over and goes on; each front end puts it into its own words and
// decides what failing means there.
#include <string>
#include <utility>

namespace qzt {

template <class T = void>
struct Result {
    bool ok = false;
    T value{};          // what the operation produced; a plain T unless ok
    std::string error;  // what went wrong, for the user; empty when ok

    static Result success(T produced) { return {true, std::move(produced), {}}; }
    static Result failure(std::string why) { return {false, T{}, std::move(why)}; }
};

// An operation that produces nothing but its success; {} is a success.
template <>
struct Result<void> {
    bool ok = true;
    std::string error;  // what went wrong, for the user; empty when ok

    static Result failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace qzt
