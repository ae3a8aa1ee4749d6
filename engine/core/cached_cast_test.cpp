// The remembered cast answers as dynamic_cast does: across a second base (a non-zero offset), for a
// miss, and for more types than the table has slots, in any order and again.
#include "engine/core/cached_cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Root {
    virtual ~Root() = default;
    int root = 0;
};
struct Handler {
    virtual ~Handler() = default;
    virtual int Handle() const = 0;
};
struct Plain : Root {};
// Handler is the second base, so it lies at an offset from Root.
template <int N>
struct Handles : Root, Handler {
    int Handle() const override { return N; }
};
template <int N>
struct Deeper : Handles<N> {
    double padding = 0.0;
};

template <int... N>
void AddMany(std::vector<std::unique_ptr<Root>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Handles<N>>()), ...);
    (out.push_back(std::make_unique<Deeper<N>>()), ...);
    out.push_back(std::make_unique<Plain>());
}

TEST(CachedCast, AgreesWithDynamicCastOverManyTypesRepeatedly) {
    std::vector<std::unique_ptr<Root>> objects;
    AddMany(objects, std::make_integer_sequence<int, 40>{});  // far more types than slots
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& o : objects) {
            Root* r = o.get();
            const Root* cr = r;
            EXPECT_EQ(CachedCast<Handler>(r), dynamic_cast<Handler*>(r));
            EXPECT_EQ(CachedCast<const Handler>(cr), dynamic_cast<const Handler*>(cr));
            EXPECT_EQ(CachedCast<Handles<3>>(r), dynamic_cast<Handles<3>*>(r));
            EXPECT_EQ(CachedCast<Plain>(r), dynamic_cast<Plain*>(r));
            if (Handler* h = CachedCast<Handler>(r)) {
                EXPECT_EQ(h->Handle(), dynamic_cast<Handler*>(r)->Handle());
            }
        }
        // Backwards too: slots shared by two types must be refilled, not misread.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            EXPECT_EQ(CachedCast<Handler>(it->get()), dynamic_cast<Handler*>(it->get()));
    }
}

TEST(CachedCast, NullAndUpcastsNeedNoTable) {
    Root* none = nullptr;
    EXPECT_EQ(CachedCast<Handler>(none), nullptr);
    Handles<1> h;
    Handles<1>* p = &h;
    EXPECT_EQ(CachedCast<Root>(p), static_cast<Root*>(&h));
}

}  // namespace
}  // namespace engine
