// IDistanceActivated: a piece of a gameplay chunk that acts only once the player is near: the chunk ticks
// it when the player's distance plus the activation distance reaches GetDistance(), in ascending order.
#pragma once

namespace Quorvin::Orvex::Game {

class IDistanceActivated {
public:
    virtual ~IDistanceActivated() = default;

    // The course position at which the entity becomes active (its world z plus its offset).
    virtual float GetDistance() const = 0;
    // One frame of activity.
    virtual void Tick() = 0;
    // Back to the start state; called when the chunk is shown again.
    virtual void OnReset() = 0;
    // Once, when the chunk's pooled copy is made.
    virtual void Initialize() = 0;

    // Ascending by GetDistance(): negative, zero or positive.
    int CompareTo(const IDistanceActivated& other) const {
        const float a = GetDistance(), b = other.GetDistance();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};

}  // namespace Quorvin::Orvex::Game
