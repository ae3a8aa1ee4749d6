// Event: changes to the listener list while it is being invoked.
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Three listeners "a", "b", "c" log their name; a case installs an action that "b" runs on its
// first call, and reads what two invokes in a row called.
struct Fixture {
    Event<int> event;
    std::vector<std::string> calls;
    EventToken a = 0, b = 0, c = 0, added = 0;
    std::function<void()> b_action;

    // The listeners hold a pointer to this Fixture, so it has to stay where it was built.
    Fixture() {
        a = event.Add([this](int) { calls.push_back("a"); });
        b = event.Add([this](int) {
            calls.push_back("b");
            // The action is taken out before it runs, so a nested invoke that reaches b again, or
            // the second invoke of Run, finds none and does not repeat it.
            if (auto f = std::exchange(b_action, nullptr)) f();
        });
        c = event.Add([this](int) { calls.push_back("c"); });
    }
    std::string Run() {
        event.Invoke(1);
        calls.push_back("|");
        event.Invoke(2);
        std::string out;
        for (auto& s : calls) out += s;
        return out;
    }
};

TEST(EventTest, ListenerChangesDuringInvoke) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> action;
        const char* expected;
    };
    // Expected texts show the first invoke, a bar, then the second. In the nested case a and b
    // log, the inner invoke logs a, b and c, and the outer one ends with c: "ababcc".
    const Case cases[] = {
        {"nothing", [](Fixture&) {}, "abc|abc"},
        {"remove self", [](Fixture& f) { f.event.Remove(f.b); }, "abc|ac"},
        {"remove a later one", [](Fixture& f) { f.event.Remove(f.c); }, "ab|ab"},
        {"remove an earlier one", [](Fixture& f) { f.event.Remove(f.a); }, "abc|bc"},
        {"remove all", [](Fixture& f) { f.event.RemoveAllListeners(); }, "ab|"},
        {"add one: called from the next invoke",
         [](Fixture& f) { f.added = f.event.Add([&f](int) { f.calls.push_back("n"); }); }, "abc|abcn"},
        {"add many (the list grows while b runs)",
         [](Fixture& f) {
             // The adds may move the list's storage while b is running; b's callable sits on the
             // heap and stays put. The new listeners lie past the count taken at the start of the
             // invoke, so the dots show up only after the bar.
             for (int i = 0; i < 8; ++i) f.event.Add([&f](int) { f.calls.push_back("."); });
             f.event.Remove(f.b);
         },
         "abc|ac........"},
        {"remove all then add",
         [](Fixture& f) {
             // During the invoke the entries are only marked, so c is skipped where it stands and
             // n is appended behind it, out of this invoke's reach.
             f.event.RemoveAllListeners();
             f.event.Add([&f](int) { f.calls.push_back("n"); });
         },
         "ab|n"},
        {"nested invoke", [](Fixture& f) { f.event.Invoke(3); }, "ababcc|abc"},
        {"nested invoke after removing self",
         [](Fixture& f) {
             // b is marked at once, so the inner invoke logs only a and c, then the outer one logs
             // c: "abacc".
             f.event.Remove(f.b);
             f.event.Invoke(3);
         },
         "abacc|ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.b_action = [&] { c.action(f); };
        EXPECT_EQ(f.Run(), c.expected);
    }
}

TEST(EventTest, SubscribersCountAndStaleTokens) {
    Event<> e;
    EXPECT_FALSE(e.HasSubscribers());
    // Tokens count up from 1, which leaves 0 free to mark a removed entry.
    EventToken t = e.Add([] {});
    EXPECT_TRUE(e.HasSubscribers());
    EXPECT_EQ(e.Count(), 1);
    e.Remove(t);
    e.Remove(t);  // twice: no effect
    e.Remove(0);  // never a valid token
    e.Remove(999);
    EXPECT_FALSE(e.HasSubscribers());
    int n = 0;
    EventToken u = e.Add([&] { ++n; });
    EXPECT_NE(u, t) << "tokens are not reused";
    e.Remove(t);
    e.Invoke();
    EXPECT_EQ(n, 1);
}

TEST(EventTest, ArgumentsReachEveryListener) {
    Event<const std::string&, int> e;
    std::string seen;
    e.Add([&](const std::string& s, int i) { seen += s + std::to_string(i); });
    e.Add([&](const std::string& s, int i) { seen += s + std::to_string(i * 2); });
    e.Invoke("x", 2);
    EXPECT_EQ(seen, "x2x4");
}

}  // namespace
}  // namespace engine
