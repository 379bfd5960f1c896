// The browser build's address options must mean what the command-line flags mean, and fail
// with the flag's own message for a bad value.
#include "app/AddressOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The outcome of one parse: no code means that parsing succeeded, and 2 is the code the tests
// expect for a bad option. The error is whatever the parser wrote to stderr.
struct Parsed {
    std::optional<int> code;
    std::string error;
    Options options;
};

Parsed FromFlags(std::vector<std::string> args) {
    // The program name takes the place of argv[0]. It goes in before any pointer is taken, because
    // inserting moves the strings and argv points into them.
    args.insert(args.begin(), "holegame");
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    Parsed p;
    // Capturing starts just before the parse and ends just after it, so the text holds this
    // parser's message and nothing else.
    testing::internal::CaptureStderr();
    p.code = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.error = testing::internal::GetCapturedStderr();
    return p;
}

Parsed FromAddress(const std::string& query) {
    Parsed p;
    testing::internal::CaptureStderr();
    p.code = ParseAddressOptions(query, p.options);
    p.error = testing::internal::GetCapturedStderr();
    return p;
}

TEST(AddressOptions, MeanWhatTheFlagsMean) {
    struct Case {
        const char* query;
        std::vector<std::string> flags;
    };
    // The fourth query covers decoding and empty pieces: %34%32 is 42, n%6Fne is none, and the
    // stray ampersands add nothing. The others show that the leading question mark is optional,
    // that a bare name switches a flag on, and that 0 or false equals leaving the flag out.
    const Case cases[] = {
        {"?autoplay=1&seed=3&ads=instant&seconds=90.5",
         {"--autoplay", "--seed", "3", "--ads", "instant", "--seconds", "90.5"}},
        {"events=true&stats&frames=600&dev=1", {"--events", "--stats", "--frames", "600", "--dev"}},
        {"?autoplay=0&events=false&no-analytics=1", {"--no-analytics"}},
        {"?&seed=%34%32&&ads=n%6Fne", {"--seed", "42", "--ads", "none"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Parsed address = FromAddress(c.query);
        const Parsed flags = FromFlags(c.flags);
        // Both parses must succeed before the options are compared, since options left by a failed
        // parse would prove nothing.
        ASSERT_FALSE(address.code) << address.error;
        ASSERT_FALSE(flags.code) << flags.error;
        EXPECT_EQ(address.options.autoplay, flags.options.autoplay);
        EXPECT_EQ(address.options.events, flags.options.events);
        EXPECT_EQ(address.options.stats, flags.options.stats);
        EXPECT_EQ(address.options.dev, flags.options.dev);
        EXPECT_EQ(address.options.noAnalytics, flags.options.noAnalytics);
        EXPECT_EQ(address.options.seed, flags.options.seed);
        EXPECT_EQ(address.options.ads, flags.options.ads);
        EXPECT_EQ(address.options.seconds, flags.options.seconds);
        EXPECT_EQ(address.options.frames, flags.options.frames);
    }
}

TEST(AddressOptions, BadValuesFailWithTheFlagsMessage) {
    struct Case {
        const char* query;
        std::vector<std::string> flags;
    };
    const Case cases[] = {
        {"?seed=abc", {"--seed", "abc"}},       {"?ads=sometimes", {"--ads", "sometimes"}},
        {"?seconds=-5", {"--seconds", "-5"}},   {"?frames=0", {"--frames", "0"}},
        {"?seconds=ten", {"--seconds", "ten"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Parsed address = FromAddress(c.query);
        const Parsed flags = FromFlags(c.flags);
        // The flag's own failure is the yardstick. If the command line accepted the value, there
        // would be no message to compare with, so the case stops here.
        ASSERT_EQ(flags.code, 2);
        EXPECT_EQ(address.code, 2);
        EXPECT_EQ(address.error, flags.error);
    }
}

TEST(AddressOptions, FaultsOfTheAddressItselfAreNamed) {
    struct Case {
        const char* query;
        const char* message;
    };
    // These faults have no command-line counterpart, so the messages are spelt out in full. The
    // escape %4 lacks its second digit and %zz has no hex digits; the message quotes the piece
    // undecoded.
    const Case cases[] = {
        {"?autoplay=yes", "holegame: address option 'autoplay': expected 1 or 0, found 'yes'\n"},
        {"?save-dir=/tmp",
         "holegame: unknown address option 'save-dir' (known: autoplay, dev, events, stats, no-analytics, "
         "seed, ads, seconds, frames)\n"},
        {"?seed=%4", "holegame: address option 'seed=%4': broken %-escape\n"},
        {"?seed=%zz", "holegame: address option 'seed=%zz': broken %-escape\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Parsed address = FromAddress(c.query);
        EXPECT_EQ(address.code, 2);
        EXPECT_EQ(address.error, c.message);
    }
}

} // namespace
