// Sections: texts | highscore row | preview | list | rank pop-up
#include "services/leaderboard/leaderboard_widgets.h"

#include <climits>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_controller.h"

namespace Quorvin::Orvex::Core::Leaderboard {

namespace {

// DisplayName counts characters and not bytes, so 24 three-byte characters keep all of their 72
// bytes.
constexpr size_t kNameLimit = 24;  // characters (UTF-8 sequences are kept whole)
const engine::Color kPlayerColor{1.0f, 0.92f, 0.016f, 1.0f};
const engine::Color kRowColor{1.0f, 1.0f, 1.0f, 1.0f};

// Looked up anew on each call, since the machine and its controller can go away while a widget
// still exists.
Controller* Live() {
    return CoreMachine::instance() != nullptr ? CoreMachine::Leaderboard() : nullptr;
}

// Lets a widget leave out any of its labels without a check at each call.
void Write(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

}  // namespace

// --- texts -------------------------------------------------------------------------------------------------

std::string DisplayName(const std::string& name) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < name.size() && characters < kNameLimit; ++characters) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        // The lead byte gives the length of the sequence. For é, the bytes C3 A9, 0xC3 >> 5 is 6,
        // so both bytes are copied as one character and the limit cannot cut between them. A byte
        // that starts no sequence counts as a character of its own.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 1;
        // Control characters, line breaks among them, become a space so that a name stays on its
        // line; each still counts towards the limit.
        if (lead < 0x20 || lead == 0x7F) {
            out += ' ';
            ++i;
            continue;
        }
        // append stops at the end of the string, so a sequence cut short there is copied as far as
        // it goes; i then passes the end and the loop finishes.
        out.append(name, i, length);
        i += length;
    }
    return out;
}

std::string RowText(const LeaderboardEntry& entry) {
    // An empty id marks an unfilled row, which gives empty text. A filled one reads like "2. Ann
    // 50".
    if (entry.Id.empty()) return {};
    return fmt::format("{0}. {1} {2}", entry.Rank, DisplayName(entry.Name), entry.Score);
}

// Finds the row with the lowest score strictly above distance, in whatever order the rows stand.
// With 70, 50 and 30, a distance of 40 gives the 50 row, and a distance of exactly 50 gives the 70
// row. Null means nobody is ahead. The result points into rows, so it is good only until that
// vector changes.
const LeaderboardEntry* NextAbove(const std::vector<LeaderboardEntry>& rows, int64_t distance) {
    const LeaderboardEntry* best = nullptr;
    int64_t smallest = INT64_MAX;
    // Going from the last row up with a strict comparison below means that of several equal scores
    // the lowest-placed row is returned.
    for (size_t i = rows.size(); i-- > 0;) {
        const LeaderboardEntry& row = rows[i];
        if (row.Id.empty() || row.Score <= distance) continue;
        const int64_t difference = row.Score - distance;
        if (difference < smallest) {
            smallest = difference;
            best = &row;
        }
    }
    return best;
}

// --- highscore row -----------------------------------------------------------------------------------------

void HighscoreEntry::Fill(const LeaderboardEntry& entry, int32_t shownRank) {
    Write(score, fmt::format("{0}", entry.Score));
    // The rank shown is the caller's, not entry.Rank, so a screen can number its rows itself.
    Write(rank, fmt::format("{0}", shownRank));
    Write(visualName, DisplayName(entry.Name));
    // Full white leaves the avatar's own colours as they are; an entry without an image is tinted
    // grey.
    if (avatar != nullptr)
        avatar->SetColor(entry.hasImage ? kRowColor : engine::Color{0.4f, 0.4f, 0.45f, 1.0f});
}

// --- preview -----------------------------------------------------------------------------------------------

void LeaderboardPreview::Start() {
    leaderboard_ = Live();
    // Done before the null check, so the preview is blank even when there is no controller to fill
    // it.
    Clear();
    if (leaderboard_ == nullptr) return;
    // The callbacks capture this, so OnDestroy has to remove them before the widget is gone.
    dataToken_ = leaderboard_->updatedLeaderboardDataAction.Add([this] { OnLeaderboardUpdate(); });
    if (isListeningToPassing)
        passedToken_ = leaderboard_->passedRankedPlayerAction.Add(
            [this](const std::string&, int64_t) { OnPassedPlayer(); });
}

void LeaderboardPreview::OnDestroy() {
    // The remembered controller may be gone by now, so its pointer is only compared and the calls
    // go through the live one. A different controller would not know these tokens.
    if (Controller* live = Live(); live != nullptr && live == leaderboard_) {
        live->updatedLeaderboardDataAction.Remove(dataToken_);
        live->passedRankedPlayerAction.Remove(passedToken_);
    }
    leaderboard_ = nullptr;
}

void LeaderboardPreview::Clear() {
    Write(rank1, "");
    Write(rank2, "");
    Write(rank3, "");
    if (button != nullptr) button->gameObject()->SetActive(false);
    if (noEntries != nullptr) noEntries->gameObject()->SetActive(false);
}

void LeaderboardPreview::OnLeaderboardUpdate() {
    if (leaderboard_ == nullptr) leaderboard_ = Live();
    if (leaderboard_ == nullptr) return;
    LeaderboardData& data = leaderboard_->data();
    std::vector<LeaderboardEntry>& rows = data.LeaderboardEntries();
    // A row becomes active only once its profile has arrived, so an inactive first row means there
    // is nothing to list yet. The notice for an empty board then needs both a board with rows and
    // a fetch that found none.
    if (rows.empty() || !rows[0].IsEntryActive) {
        if (button != nullptr) button->gameObject()->SetActive(false);
        if (noEntries != nullptr) noEntries->gameObject()->SetActive(data.areNoEntriesFound && !rows.empty());
        return;
    }
    if (button != nullptr) button->gameObject()->SetActive(true);
    engine::Text* texts[RankAmountToPreview] = {rank1, rank2, rank3};
    // A board with fewer rows than the preview leaves the remaining labels blank.
    for (size_t i = 0; i < RankAmountToPreview; ++i)
        Write(texts[i], i < rows.size() ? RowText(rows[i]) : std::string());
    if (noEntries != nullptr) noEntries->gameObject()->SetActive(data.areNoEntriesFound);
    // Has to follow the loop above, because it replaces the first row's text in rank1 with the
    // next player to beat.
    if (isListeningToPassing) OnPassedPlayer();
}

void LeaderboardPreview::OnPassedPlayer() {
    if (leaderboard_ == nullptr) return;
    LeaderboardData& data = leaderboard_->data();
    // Compared with the current daily distance, so rank1 moves on to a higher row as the run gets
    // further, and reads "Unbeaten" once no row is above it.
    const LeaderboardEntry* next = NextAbove(data.LeaderboardEntries(), data.currentDailyDistance);
    Write(rank1, next != nullptr ? RowText(*next) : std::string("Unbeaten"));
}

// --- list --------------------------------------------------------------------------------------------------

void LeaderboardOverlay::Start() {
    leaderboard_ = Live();
    // Without a template or a list to put the rows in, the overlay does not subscribe and stays
    // empty.
    if (leaderboard_ == nullptr || !entryTemplate || listTransform == nullptr) return;
    dataToken_ = leaderboard_->updatedLeaderboardDataAction.Add([this] { OnLeaderboardUpdate(); });
    const int32_t entries = static_cast<int32_t>(leaderboard_->LeaderboardEntries().size());
    if (entries < rankAmountToPreview)
        engine::Debug::LogWarning(
            fmt::format("Less actual ranks than previewable. Might mess up the layout.\n{0}", entries));
    // The rows are made once, here. Later updates only fill or hide them, so the list does not
    // grow with the data.
    const int32_t rows = std::min(rankAmountToPreview, entries);
    for (int32_t i = 0; i < rows; ++i) {
        engine::GameObject* row = entryTemplate(listTransform);
        // A row that cannot be used is left out of textEntries_, so later code goes by that list's
        // size and not by the number of rows asked for.
        if (row == nullptr) continue;
        row->SetName("Entry");
        engine::Text* text = row->GetComponentInChildren<engine::Text>(true);
        if (text == nullptr) continue;
        // Cleared: the row's text hidden and empty (the row itself stays, so the text can show again).
        text->SetText("");
        text->gameObject()->SetActive(false);
        textEntries_.push_back(text);
    }
}

void LeaderboardOverlay::OnDestroy() {
    if (Controller* live = Live(); live != nullptr && live == leaderboard_)
        live->updatedLeaderboardDataAction.Remove(dataToken_);
    leaderboard_ = nullptr;
}

void LeaderboardOverlay::Refresh() {
    // Needs leaderboard_ to be set; OnLeaderboardUpdate checks it before it gets here through
    // MarkPlayer.
    LeaderboardData& data = leaderboard_->data();
    std::vector<LeaderboardEntry>& entries = data.LeaderboardEntries();
    for (size_t i = 0; i < textEntries_.size(); ++i) {
        engine::Text* text = textEntries_[i];
        const bool shown = !data.areNoEntriesFound && i < entries.size() && !entries[i].Id.empty();
        text->SetText(shown ? DisplayName(entries[i].Name) : std::string());
        // Takes back the highlight that MarkPlayer gave this row the last time, since the player
        // may have moved.
        text->SetColor(kRowColor);
        text->gameObject()->SetActive(shown);
    }
}

void LeaderboardOverlay::OnLeaderboardUpdate() {
    if (leaderboard_ == nullptr) return;
    if (noEntries != nullptr) noEntries->gameObject()->SetActive(leaderboard_->data().areNoEntriesFound);
    // Forced, because the names in the rows can change while the player's rank stays the same.
    MarkPlayer(true);
}

void LeaderboardOverlay::MarkPlayer(bool forced) {
    LeaderboardData& data = leaderboard_->data();
    const int32_t rank = data.UserEntry().Rank;
    // Without force, an unchanged rank means no work.
    if (!forced && rank == playerRankLast_) return;
    playerRankLast_ = rank;
    // Rewrites all rows first; the highlight set below would be lost if it came before this.
    Refresh();
    // A rank below 1 means the player has no score today, so no row is marked. The check for an
    // empty list also keeps size() - 1 below from wrapping round to a huge number.
    if (rank < 1 || textEntries_.empty()) return;
    // A player outside the shown rows takes the last one.
    const size_t row = std::min(static_cast<size_t>(rank - 1), textEntries_.size() - 1);
    engine::Text* text = textEntries_[row];
    // Written from the player's own entry, because for a rank outside the list this row holds
    // somebody else's name.
    text->SetText(DisplayName(data.UserEntry().Name));
    text->SetColor(kPlayerColor);
    text->gameObject()->SetActive(true);
}

// --- rank pop-up -------------------------------------------------------------------------------------------

void LeaderboardRankOverlay::Start() {
    if (Controller* live = Live())
        passedToken_ = live->passedRankedPlayerAction.Add(
            [this](const std::string& name, int64_t) { OnPassedPlayer(name); });
}

void LeaderboardRankOverlay::OnDestroy() {
    if (Controller* live = Live()) live->passedRankedPlayerAction.Remove(passedToken_);
}

void LeaderboardRankOverlay::OnPassedPlayer(const std::string& name) {
    // The name is in place before the animation is triggered, so the pop-up does not open with the
    // previous player's name.
    Write(nameLabel, DisplayName(name));
    if (anim != nullptr) anim->SetTrigger("Show");
}

}  // namespace Quorvin::Orvex::Core::Leaderboard
