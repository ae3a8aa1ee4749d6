// The daily leaderboard's small screen components: the top-three preview of the challenges screen (and,
// passing, the next player ahead of the running distance), the list of up to ten names with the player's
// row marked, the pop-up of a board player just passed, and the row of the highscore list. Each listens
// to the controller from its start to its destruction; names from the service are shown as plain text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/leaderboard/leaderboard_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Quorvin::Orvex::Core::Leaderboard {

class Controller;

// A name from the service as one line of plain text: control characters become spaces and a very long
// name is cut, so no name can break or push a row out of its screen.
std::string DisplayName(const std::string& name);
// "{rank}. {name} {score}", or "" for a row without a score.
std::string RowText(const LeaderboardEntry& entry);
// Among the rows, the one whose score lies above distance by the least (the later of two equal); null
// when none lies above.
const LeaderboardEntry* NextAbove(const std::vector<LeaderboardEntry>& rows, int64_t distance);

class HighscoreEntry : public engine::Behaviour {
public:
    engine::Image* avatar = nullptr;  // the profile picture, or the empty picture
    engine::Text* visualName = nullptr;
    engine::Text* score = nullptr;
    engine::Text* rank = nullptr;

    engine::Image* Avatar() const { return avatar; }
    engine::Text* Name() const { return visualName; }
    engine::Text* Score() const { return score; }
    engine::Text* Rank() const { return rank; }
    // Shows the row: score, rank and name.
    void Fill(const LeaderboardEntry& entry, int32_t shownRank);
};

class LeaderboardPreview : public engine::Behaviour {
public:
    static constexpr int32_t RankAmountToPreview = 3;
    engine::Button* button = nullptr;
    engine::Text* rank1 = nullptr;
    engine::Text* rank2 = nullptr;
    engine::Text* rank3 = nullptr;
    engine::Text* noEntries = nullptr;
    bool isListeningToPassing = false;

    engine::Button* Button() const { return button; }
    void Start() override;
    void OnDestroy() override;
    void OnLeaderboardUpdate();
    void OnPassedPlayer();

private:
    void Clear();
    Controller* leaderboard_ = nullptr;
    engine::EventToken dataToken_ = 0;
    engine::EventToken passedToken_ = 0;
};

class LeaderboardOverlay : public engine::Behaviour {
public:
    // Makes one row (an object with a Text) under its parent: the row template.
    std::function<engine::GameObject*(engine::Transform*)> entryTemplate;
    int32_t rankAmountToPreview = 10;
    engine::Text* noEntries = nullptr;
    engine::Transform* listTransform = nullptr;

    void Start() override;
    void OnDestroy() override;
    void OnLeaderboardUpdate();
    const std::vector<engine::Text*>& Rows() const { return textEntries_; }

private:
    void MarkPlayer(bool forced);
    void Refresh();
    Controller* leaderboard_ = nullptr;
    engine::EventToken dataToken_ = 0;
    int32_t playerRankLast_ = INT32_MAX;
    std::vector<engine::Text*> textEntries_;
};

class LeaderboardRankOverlay : public engine::Behaviour {
public:
    engine::Text* label = nullptr;
    engine::Text* nameLabel = nullptr;
    engine::Animator* anim = nullptr;  // trigger "Show"

    void Start() override;
    void OnDestroy() override;
    void OnPassedPlayer(const std::string& name);

private:
    engine::EventToken passedToken_ = 0;
};

}  // namespace Quorvin::Orvex::Core::Leaderboard
