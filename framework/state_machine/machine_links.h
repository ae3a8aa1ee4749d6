// MachineLinks: the links a state machine cannot run without, each under its name. A machine declares
// them once (BehaviourMachine::DeclareLinks) and checks them all before it enters its first state, so no
// state ever meets a link that was never set: content that omits an object, or a builder that stopped
// short, is found in one place, with the link and the scene named.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Behaviour;
}

namespace BehaviourMachines {

class MachineLinks {
public:
    template <class T>
    MachineLinks& Add(std::string name, T*& link) {
        return Add(
            std::move(name), [&link] { return link != nullptr; }, [&link] { link = nullptr; });
    }
    template <class T>
    MachineLinks& Add(std::string name, engine::Ref<T>& link) {
        return Add(
            std::move(name), [&link] { return link.Get() != nullptr; }, [&link] { link = nullptr; });
    }
    template <class T>
    MachineLinks& Add(std::string name, std::shared_ptr<T>& link) {
        return Add(
            std::move(name), [&link] { return link != nullptr; }, [&link] { link.reset(); });
    }
    // A list of links: set when none of its entries is missing (an empty list is set).
    template <class T>
    MachineLinks& Add(std::string name, std::vector<T*>& links) {
        return Add(
            std::move(name),
            [&links] {
                for (T* link : links)
                    if (link == nullptr) return false;
                return true;
            },
            [&links] { links.assign(1, nullptr); });
    }

    // The names of the declared links that are not set, in declaration order.
    std::vector<std::string> Missing() const;
    std::vector<std::string> Names() const;
    // Tests: unsets the named link, as content that omits its object would leave it; false when unknown.
    bool UnsetForTests(std::string_view name) const;

private:
    struct Link {
        std::string name;
        std::function<bool()> isSet;
        std::function<void()> unset;
    };
    MachineLinks& Add(std::string name, std::function<bool()> isSet, std::function<void()> unset) {
        links_.push_back(Link{std::move(name), std::move(isSet), std::move(unset)});
        return *this;
    }
    std::vector<Link> links_;
};

// "link 'a' is not set" / "links 'a', 'b' are not set".
std::string DescribeMissingLinks(const std::vector<std::string>& missing);

// True when every link is set. Otherwise logs "<machine type> in scene '<scene>' cannot start: link 'a'
// is not set" and refuses the machine's scene (unloaded at the end of the frame; the loader goes back
// from it as from a failed build).
bool StartsWithLinks(engine::Behaviour& machine, const MachineLinks& links);

}  // namespace BehaviourMachines
