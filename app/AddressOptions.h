#pragma once
// Options of the browser build from the page's address: "?autoplay=1&seed=3&ads=instant" means
// what "--autoplay --seed 3 --ads instant" means on the command line. Each key is the flag's
// name without its dashes; a switch takes 1 or 0 (true or false, or no value for on).
#include "app/Options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The address's query ("?a=1&b=2", with or without the "?") as command-line arguments, first
// the program name. Returns a message naming the fault for an unknown key, a switch with a
// value that is neither on nor off, or a broken %-escape; nullopt when it translated.
std::optional<std::string> AddressToArguments(std::string_view query, std::vector<std::string>& arguments);

// ParseOptions for an address: the exit code to leave with (2 for a bad key or value, with
// the same message as the flag's) or nullopt to go on and run.
std::optional<int> ParseAddressOptions(std::string_view query, Options& out);
